#pragma once
// The system's ping program asked for one echo request with a 2-second wait.

#include <string>
#include <vector>

namespace certkeep::platform {

inline constexpr const char* kPingProgram = "ping";

std::vector<std::string> pingArguments(const std::string& address);

}  // namespace certkeep::platform
