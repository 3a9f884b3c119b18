#include "platform/PingCommand.hpp"

namespace certkeep::platform {

// Linux ping: -c count, -W seconds to wait for the reply.
std::vector<std::string> pingArguments(const std::string& address) { return {"-c", "1", "-W", "2", address}; }

}  // namespace certkeep::platform
