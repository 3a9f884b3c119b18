// The framework's service console and information text. Until the console
// exists, no command word is recognised and the information text is empty.
#include "framework/ProtocolBase.h"

namespace tavo {

std::int32_t ProtocolBase::GetInfoText(char* output, std::int32_t size) {
    if (output != nullptr && size > 0) {
        output[0] = '\0';
    }
    return 0;
}

bool ProtocolBase::ConsoleCommand(const char* /*line*/, char* output, std::int32_t size) {
    if (output != nullptr && size > 0) {
        output[0] = '\0';
    }
    return false;
}

}  // namespace tavo
