#include <windows.h>

#include <algorithm>

#include "platform/owner_only_file.hpp"
#include "platform/windows_error.hpp"

namespace certkeep::platform {

// Windows has no owner-only permission bits; the file inherits the ACL of its
// directory, which on the panel belongs to the agent's account.
MaybeError writeOwnerOnlyFile(const std::filesystem::path& path, std::string_view content) {
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return windowsError("open", path.string(), GetLastError());
    while (!content.empty()) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1u << 30));
        if (!WriteFile(file, content.data(), chunk, &written, nullptr)) {
            const DWORD code = GetLastError();
            CloseHandle(file);
            return windowsError("write", path.string(), code);
        }
        content.remove_prefix(written);
    }
    CloseHandle(file);
    return std::nullopt;
}

}  // namespace certkeep::platform
