#include "platform/PingCommand.hpp"

namespace certkeep::platform {

// Windows ping: -n count, -w milliseconds to wait for the reply.
std::vector<std::string> pingArguments(const std::string& address) { return {"-n", "1", "-w", "2000", address}; }

}  // namespace certkeep::platform
