#pragma once
// Helpers on Windows handles and error codes shared by the file writers, the
// pipes to child processes and the other Windows halves.

#include <windows.h>

#include <string>
#include <string_view>

#include "Error.hpp"

namespace certkeep::platform {

// The system's text for a Windows error code, as the agent's errors show it.
inline Error windowsError(std::string_view operation, const std::string& subject, DWORD code) {
    char* text = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string reason = length > 0 ? std::string(text, length) : "error " + std::to_string(code);
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
    return Error(std::string(operation) + " " + subject + ": " + reason);
}

// Writes all of content, in chunks a single WriteFile takes; 0 or the error code of the failed write.
DWORD writeAll(HANDLE handle, std::string_view content);

// writeAll; on failure the handle is closed and the error names subject.
MaybeError writeAllOrClose(HANDLE handle, std::string_view content, const std::string& subject);

}  // namespace certkeep::platform
