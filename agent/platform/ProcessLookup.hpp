#pragma once
// Whether a process with a given image name runs on this machine.

#include <string_view>

#include "Error.hpp"

namespace certkeep::platform {

// Image names are compared without regard to letter case, as Windows does.
Expected<bool> isImageRunning(std::string_view imageName);

}  // namespace certkeep::platform
