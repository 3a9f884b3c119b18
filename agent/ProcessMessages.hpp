#pragma once
// Messages shared by the commands that start other programs with pipes.

#include <string_view>

namespace certkeep {

inline constexpr std::string_view kFailedStdoutPipe = "Failed to get stdout pipe: %v";
inline constexpr std::string_view kFailedStderrPipe = "Failed to get stderr pipe: %v";

}  // namespace certkeep
