/*
 * Formats errno failures as "<operation> <subject>: <message>" and writes whole buffers to
 * descriptors. writeAll loops until every byte is written. writeAllOrClose closes the descriptor
 * only when writing fails, so callers such as atomicWrite keep it after success for fsync and
 * close.
 */
#include "platform/Descriptor_posix.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Format.hpp"

namespace certkeep::platform {

Error systemError(std::string_view operation, const std::string& subject, int code) {
    return makeError("%s %s: %s", {operation, subject, std::strerror(code)});
}

int writeAll(int descriptor, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(descriptor, content.data(), content.size());
        // A signal interrupted the write before any byte went out; the same write is tried again.
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        // Partial writes advance past the bytes written, e.g. 10 bytes written as 4 then 6. Empty
        // content writes nothing and returns 0.
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

MaybeError writeAllOrClose(int descriptor, std::string_view content, const std::string& subject) {
    const int code = writeAll(descriptor, content);
    if (code == 0) return std::nullopt;
    ::close(descriptor);
    return systemError("write", subject, code);
}

}  // namespace certkeep::platform
