// The framework's service console and information text.
#include "framework/InfoText.h"
#include "framework/ProtocolBase.h"
#include "framework/ServiceConsole.h"

namespace tavo {

std::int32_t ProtocolBase::GetInfoText(char* output, std::int32_t size) {
    // An allocation failure inside gives 0 and records code 0.
    return Shielded(0, [&] { return WriteInfoText(*this, output, size); });
}

bool ProtocolBase::ConsoleCommand(const char* line, char* output, std::int32_t size) {
    try {
        return RunServiceConsole(*this, line, output, size);
    } catch (...) {
        // Any exception ends here, and the reply is written into output.
        return AnswerAllocationFailure(*this, output, size);
    }
}

}  // namespace tavo
