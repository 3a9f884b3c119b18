/*
 * Implements the dynamic loader with LoadLibraryW, GetProcAddress and FreeLibrary, and turns a
 * system error code into its message text when a load fails.
 */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstring>

#include "DynamicLoader.h"

namespace tavo::harness::loader {

namespace {

std::string SystemErrorText(DWORD code) {
    char* text = nullptr;
    // The system allocates the message buffer itself and stores its address in `text`, which
    // LocalFree then releases; a code without a message gives "error N".
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string result = length != 0 ? std::string(text, length) : "error " + std::to_string(code);
    LocalFree(text);
    // System messages end in a line break, which is stripped together with trailing spaces so the
    // reason fits on one line.
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r' || result.back() == ' ')) {
        result.pop_back();
    }
    return result;
}

}  // namespace

void* Open(const std::filesystem::path& path, std::string& reason) {
    // The wide-character call keeps non-ASCII paths intact.
    HMODULE library = LoadLibraryW(path.c_str());
    if (library == nullptr) {
        reason = SystemErrorText(GetLastError());
    }
    return library;
}

AnyFunction Function(void* library, const char* name) {
    FARPROC procedure = GetProcAddress(static_cast<HMODULE>(library), name);
    // Copied: converting between the two function pointer types warns.
    AnyFunction function = nullptr;
    std::memcpy(&function, &procedure, sizeof function);
    return function;
}

void Close(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

std::filesystem::path RunningProgram() {
    wchar_t buffer[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
    // A length equal to the buffer size means the name was cut short, so it counts as unknown,
    // like zero, which means the call failed.
    if (length == 0 || length >= std::size(buffer)) {
        return {};
    }
    return std::filesystem::path(buffer, buffer + length);
}

}  // namespace tavo::harness::loader
