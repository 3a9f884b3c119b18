#pragma once
// The checks of the daemon's surroundings: the HMI runtime process and the
// controller's reachability.

#include <string>
#include <string_view>

#include "error.hpp"

namespace certkeep {

// The image name under which the HMI runtime runs.
inline constexpr std::string_view kHmiImageName = "HMI.exe";

// A failed lookup is logged and counts as not running.
bool isHMIServerRunning();

// One echo request to ip with a 2-second wait; the error holds the run error
// and ping's trimmed output.
MaybeError pingip(const std::string& ip);

}  // namespace certkeep
