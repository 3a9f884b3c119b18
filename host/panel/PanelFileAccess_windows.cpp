/*
 * Reads and replaces panel files with Windows handles, following the same rules as the POSIX
 * version. A read accepts only disk files and asks for one byte beyond the limit to catch a file
 * that is too large. A save creates a randomly named sibling with CREATE_NEW, writes it in one
 * call, flushes and closes it, then moves it over the target. A Handle closes whatever an early
 * return leaves open.
 */
#include <windows.h>

#include <algorithm>
#include <random>
#include <string>

#include "PanelFileAccess.h"

namespace tavo::sim {

namespace {

constexpr int kTemporaryNameAttempts = 16;

std::string SystemText(DWORD code) {
    char* text = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    // A zero length or a null buffer falls back to "error N" with the numeric code.
    std::string message = length != 0 && text != nullptr ? std::string(text, length) : "error " + std::to_string(code);
    LocalFree(text);
    // Trailing line breaks and periods are stripped so the text fits into a one-line reason.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.')) {
        message.pop_back();
    }
    return message;
}

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return handle_; }
    bool Close() {
        const HANDLE handle = handle_;
        // Marked invalid before closing, so the destructor never closes the handle a second time.
        handle_ = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) != 0;
    }

private:
    HANDLE handle_;
};

}  // namespace

bool ReadRegularFile(const std::string& path, std::size_t mostBytes, std::string& text, std::string& error) {
    // The share flags let other processes keep writing, renaming or deleting the file while it is
    // read.
    Handle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE) {
        error = SystemText(GetLastError());
        return false;
    }
    // A device or a pipe given by name is no panel file.
    if (GetFileType(file.Get()) != FILE_TYPE_DISK) {
        error = "not a regular file";
        return false;
    }
    // With mostBytes 100 the buffer holds 101 bytes; a file of 101 bytes or more fills it and is
    // refused, while a 100-byte file stops at end of file.
    text.resize(mostBytes + 1);
    std::size_t held = 0;
    while (held < text.size()) {
        DWORD got = 0;
        // Each request is capped at 1 MiB, so the size always fits a DWORD whatever the limit.
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(text.size() - held, 1u << 20));
        if (!ReadFile(file.Get(), text.data() + held, wanted, &got, nullptr)) {
            error = SystemText(GetLastError());
            return false;
        }
        if (got == 0) {
            break;
        }
        held += got;
    }
    text.resize(held);
    if (held > mostBytes) {
        error = "larger than " + std::to_string(mostBytes) + " bytes";
        return false;
    }
    return true;
}

bool ReplaceFileWith(const std::string& path, std::string_view text, std::string& error) {
    static std::mt19937_64 numbers{std::random_device{}()};
    std::string temporary;
    HANDLE created = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && created == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = path + ".tmp" + std::to_string(numbers() % 1000000000);
        // CREATE_NEW fails when the name exists, so an existing file or link there is never
        // opened; share mode 0 keeps others out meanwhile.
        created = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a name clash tries another name; any other error ends the loop, and its code is
        // still the last error reported below.
        if (created == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    if (created == INVALID_HANDLE_VALUE) {
        error = SystemText(GetLastError());
        return false;
    }
    Handle file(created);
    DWORD written = 0;
    // The chain stops at the first failing step, whose code GetLastError then gives; written must
    // equal the full size, and MOVEFILE_WRITE_THROUGH returns only once the move reaches the disk.
    const bool done = WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                      written == text.size() && FlushFileBuffers(file.Get()) && file.Close() &&
                      MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!done) {
        error = SystemText(GetLastError());
        // The temporary file is deleted after any failure, leaving the target as it was.
        DeleteFileA(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace tavo::sim
