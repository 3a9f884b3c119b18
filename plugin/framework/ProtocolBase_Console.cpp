// The framework's service console and information text (config/).
#include "config/InfoText.h"
#include "config/ServiceConsole.h"
#include "framework/ProtocolBase.h"

namespace tavo {

std::int32_t ProtocolBase::GetInfoText(char* output, std::int32_t size) { return WriteInfoText(*this, output, size); }

bool ProtocolBase::ConsoleCommand(const char* line, char* output, std::int32_t size) {
    return RunServiceConsole(*this, line, output, size);
}

}  // namespace tavo
