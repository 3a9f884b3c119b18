#include <windows.h>

#include "platform/Error_windows.hpp"
#include "platform/ProcessLock.hpp"

namespace certkeep::platform {

Expected<LockResult> lockForProcessLife(const std::filesystem::path& path) {
    // No sharing: every other open of the file fails while this handle lives.
    // The handle is not inheritable, so the programs the agent starts do not keep it.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code == ERROR_SHARING_VIOLATION) return LockResult::HeldElsewhere;
        return windowsError("open", path.string(), code);
    }
    // The handle stays open, and the file locked, until the process ends.
    return LockResult::Taken;
}

}  // namespace certkeep::platform
