#pragma once
// Whether the HMI runtime process runs, which the daemon checks every pass.

#include <string_view>

namespace certkeep {

// The image name under which the HMI runtime runs.
inline constexpr std::string_view kHmiImageName = "HMI.exe";

// A failed lookup is logged and counts as not running.
bool isHMIServerRunning();

}  // namespace certkeep
