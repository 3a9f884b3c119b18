/*
 * Writes content to path.tmp through a handle opened with share mode 0, flushes it with
 * FlushFileBuffers, closes it, and moves it over path with MoveFileExW. The write-through flag on
 * the move takes the place of the directory sync done on POSIX.
 */
#include <windows.h>

#include "platform/atomic_write.hpp"
#include "platform/handle_windows.hpp"
#include "platform/windows_error.hpp"

namespace certkeep::platform {

// MOVEFILE_WRITE_THROUGH returns only once the rename is on disk, which is
// what flushing the directory achieves elsewhere.
MaybeError renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return windowsError("rename", from.string() + " " + to.string(), GetLastError());
    }
    return std::nullopt;
}

MaybeError atomicWrite(const std::filesystem::path& path, std::string_view content, RenameFile rename) {
    // Built from wstring, so a name with characters outside the narrow code page keeps its exact
    // spelling.
    const std::filesystem::path temporary = path.wstring() + L".tmp";
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return windowsError("open", temporary.string(), GetLastError());
    if (auto failure = writeAllOrClose(file, content, temporary.string())) return failure;
    if (!FlushFileBuffers(file)) {
        const DWORD code = GetLastError();
        CloseHandle(file);
        return windowsError("sync", temporary.string(), code);
    }
    CloseHandle(file);
    // The rename step is the caller's choice, so a failing replacement can be produced on purpose.
    return rename(temporary, path);
}

}  // namespace certkeep::platform
