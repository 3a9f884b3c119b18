// Protocol_TAVO's console commands and its description block.
#include "sysvars/Protocol_TAVO.h"

namespace tavo {

// Every word goes to the framework console until the protocol's own exist.
bool Protocol_TAVO::ConsoleCommand(const char* line, char* output, std::int32_t size) {
    return ProtgenProtocol::ConsoleCommand(line, output, size);
}

const char* Protocol_TAVO::GetXmlDescription() { return nullptr; }

}  // namespace tavo
