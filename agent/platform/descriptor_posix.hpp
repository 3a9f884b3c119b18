#pragma once
// Helpers on POSIX file descriptors shared by the file writers.

#include <string>
#include <string_view>

#include "error.hpp"

namespace certkeep::platform {

// "<operation> <subject>: <system message>" for an errno value.
Error systemError(std::string_view operation, const std::string& subject, int code);

// Writes all of content to the descriptor, retrying interrupted and partial
// writes. On failure the descriptor is closed and the error names subject.
MaybeError writeAllOrClose(int descriptor, std::string_view content, const std::string& subject);

}  // namespace certkeep::platform
