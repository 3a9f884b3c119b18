#pragma once
// Helpers on POSIX file descriptors shared by the file writers and the pipes
// to child processes.

#include <string>
#include <string_view>

#include "Error.hpp"

namespace certkeep::platform {

// "<operation> <subject>: <system message>" for an errno value.
Error systemError(std::string_view operation, const std::string& subject, int code);

// Writes all of content, retrying interrupted and partial writes; 0 or the errno of the failed write.
int writeAll(int descriptor, std::string_view content);

// writeAll; on failure the descriptor is closed and the error names subject.
MaybeError writeAllOrClose(int descriptor, std::string_view content, const std::string& subject);

}  // namespace certkeep::platform
