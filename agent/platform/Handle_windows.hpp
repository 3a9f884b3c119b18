#pragma once
// Helpers on Windows handles shared by the file writers and the pipes to
// child processes.

#include <windows.h>

#include <string>
#include <string_view>

#include "Error.hpp"

namespace certkeep::platform {

// Writes all of content, in chunks a single WriteFile takes; 0 or the error code of the failed write.
DWORD writeAll(HANDLE handle, std::string_view content);

// writeAll; on failure the handle is closed and the error names subject.
MaybeError writeAllOrClose(HANDLE handle, std::string_view content, const std::string& subject);

}  // namespace certkeep::platform
