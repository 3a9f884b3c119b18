#include "platform/owner_only_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "format.hpp"

namespace certkeep::platform {

MaybeError writeOwnerOnlyFile(const std::filesystem::path& path, std::string_view content) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0) return makeError("open %s: %s", {path.string(), std::strerror(errno)});
    while (!content.empty()) {
        const ssize_t written = ::write(descriptor, content.data(), content.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) {
            const int code = errno;
            ::close(descriptor);
            return makeError("write %s: %s", {path.string(), std::strerror(code)});
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::close(descriptor) != 0) return makeError("close %s: %s", {path.string(), std::strerror(errno)});
    return std::nullopt;
}

}  // namespace certkeep::platform
