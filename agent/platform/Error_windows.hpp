/*
 * Turns a Windows error code into the agent's "<operation> <subject>: <reason>" error, using the
 * system's message text. The trailing line break and full stop are trimmed. When the system has no
 * text, "error <code>" is used instead.
 */
#pragma once
// The system's text for a Windows error code, as the agent's errors show it.

#include <windows.h>

#include <string>
#include <string_view>

#include "Error.hpp"

namespace certkeep::platform {

inline Error windowsError(std::string_view operation, const std::string& subject, DWORD code) {
    char* text = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    // Without system text the reason is numeric, e.g. "error 5".
    std::string reason = length > 0 ? std::string(text, length) : "error " + std::to_string(code);
    LocalFree(text);
    // Strips the ".\r\n" ending of system messages, so "Access is denied.\r\n" becomes "Access is
    // denied".
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
    return Error(std::string(operation) + " " + subject + ": " + reason);
}

}  // namespace certkeep::platform
