/*
 * Reads a whole file into a string on Windows, refusing anything but a disk file and anything
 * longer than `limit`. The handle is opened so other processes may still read, write or delete the
 * file. Reading goes in 8 KiB chunks until end of file, and every error path closes the handle
 * through `fail`.
 */
#include <windows.h>

#include "format.hpp"
#include "platform/regular_file.hpp"
#include "platform/windows_error.hpp"

namespace certkeep::platform {

Expected<std::string> readRegularFile(const std::filesystem::path& path, std::size_t limit) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return windowsError("open", path.string(), GetLastError());
    const auto fail = [&](Error error) -> Expected<std::string> {
        CloseHandle(file);
        return error;
    };
    // Disk files only: no console, pipe or other device.
    if (GetFileType(file) != FILE_TYPE_DISK) return fail(makeError(kNotRegularFile, {path.string()}));
    std::string content;
    char buffer[8192];
    while (true) {
        DWORD got = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) return fail(windowsError("read", path.string(), GetLastError()));
        // A synchronous read that returns zero bytes means end of file.
        if (got == 0) break;
        content.append(buffer, got);
        // The check runs after appending, so a file of exactly `limit` bytes passes. With limit
        // 10000, the second 8192-byte chunk makes 16384 and fails.
        if (content.size() > limit) return fail(makeError(kFileTooLarge, {path.string(), limit}));
    }
    CloseHandle(file);
    return content;
}

}  // namespace certkeep::platform
