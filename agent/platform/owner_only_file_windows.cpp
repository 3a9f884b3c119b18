#include <windows.h>

#include "platform/handle_windows.hpp"
#include "platform/owner_only_file.hpp"
#include "platform/windows_error.hpp"

namespace certkeep::platform {

// Windows has no owner-only permission bits; the file inherits the ACL of its
// directory, which on the panel belongs to the agent's account.
MaybeError writeOwnerOnlyFile(const std::filesystem::path& path, std::string_view content) {
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return windowsError("open", path.string(), GetLastError());
    if (auto failure = writeAllOrClose(file, content, path.string())) return failure;
    CloseHandle(file);
    return std::nullopt;
}

}  // namespace certkeep::platform
