#include <windows.h>

#include <algorithm>

#include "platform/atomic_write.hpp"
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
    const std::filesystem::path temporary = path.wstring() + L".tmp";
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return windowsError("open", temporary.string(), GetLastError());
    while (!content.empty()) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1u << 30));
        if (!WriteFile(file, content.data(), chunk, &written, nullptr)) {
            const DWORD code = GetLastError();
            CloseHandle(file);
            return windowsError("write", temporary.string(), code);
        }
        content.remove_prefix(written);
    }
    if (!FlushFileBuffers(file)) {
        const DWORD code = GetLastError();
        CloseHandle(file);
        return windowsError("sync", temporary.string(), code);
    }
    CloseHandle(file);
    return rename(temporary, path);
}

}  // namespace certkeep::platform
