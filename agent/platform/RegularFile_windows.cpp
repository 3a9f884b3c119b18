/*
 * Opens the file with CreateFileW, accepts only handles of disk type, and reads it in 8 KiB chunks
 * until end of file or until the total passes the limit. The share flags let the open succeed
 * while other handles have the file open for reading, writing or deletion. Failures are sorted
 * into the same ReadFailure kinds as on POSIX, and every exit after a successful open closes the
 * handle.
 */
#include <windows.h>

#include "Format.hpp"
#include "platform/Handle_windows.hpp"
#include "platform/RegularFile.hpp"

namespace certkeep::platform {

namespace {
constexpr const char* kNoSuchFile = "No such file or directory";
}  // namespace

Expected<std::string> readRegularFile(const std::filesystem::path& path, std::size_t limit, ReadFailure* failure) {
    const auto fail = [&](ReadFailure kind, Error error) -> Expected<std::string> {
        if (failure != nullptr) *failure = kind;
        return error;
    };
    if (failure != nullptr) *failure = ReadFailure::None;
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // A missing file reads as the C runtime (and the agent before this
        // reader) has always put it, so operators see one text on every system.
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
            return fail(ReadFailure::Missing, Error("open " + path.string() + ": " + kNoSuchFile));
        }
        return fail(ReadFailure::Other, windowsError("open", path.string(), code));
    }
    const auto closeAndFail = [&](ReadFailure kind, Error error) {
        CloseHandle(file);
        return fail(kind, std::move(error));
    };
    // Disk files only: no console, pipe or other device.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        return closeAndFail(ReadFailure::NotRegular, makeError(kNotRegularFile, {path.string()}));
    }
    std::string content;
    char buffer[8192];
    while (true) {
        DWORD got = 0;
        // A synchronous ReadFile succeeds with got set to zero at end of file, which ends the loop
        // below.
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
            return closeAndFail(ReadFailure::Other, windowsError("read", path.string(), GetLastError()));
        }
        if (got == 0) break;
        content.append(buffer, got);
        // A file of exactly limit bytes is accepted; the first chunk that takes the total past it
        // fails as TooLarge.
        if (content.size() > limit) {
            return closeAndFail(ReadFailure::TooLarge, makeError(kFileTooLarge, {path.string(), limit}));
        }
    }
    CloseHandle(file);
    return content;
}

}  // namespace certkeep::platform
