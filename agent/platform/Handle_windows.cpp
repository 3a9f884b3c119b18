/*
 * Writes a whole text to a Windows handle and turns a failed write into the agent's error, closing
 * the handle on that failure.
 */
#include "platform/Handle_windows.hpp"

#include <algorithm>

namespace certkeep::platform {

DWORD writeAll(HANDLE handle, std::string_view content) {
    while (!content.empty()) {
        DWORD written = 0;
        // Each chunk is capped at 2^30 bytes so its size fits a DWORD; a 3 GiB text goes out as
        // three 1 GiB writes.
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1u << 30));
        if (!WriteFile(handle, content.data(), chunk, &written, nullptr)) return GetLastError();
        // A partial write drops only the bytes written, so the next pass sends the rest.
        content.remove_prefix(written);
    }
    return ERROR_SUCCESS;
}

MaybeError writeAllOrClose(HANDLE handle, std::string_view content, const std::string& subject) {
    const DWORD code = writeAll(handle, content);
    if (code == ERROR_SUCCESS) return std::nullopt;
    CloseHandle(handle);
    return windowsError("write", subject, code);
}

}  // namespace certkeep::platform
