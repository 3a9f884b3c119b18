/*
 * Opens with mode 0600, which applies only when the file is created, writes all content through
 * writeAllOrClose, and returns close's error too, because a write can still fail there.
 */
#include "platform/owner_only_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/descriptor_posix.hpp"

namespace certkeep::platform {

MaybeError writeOwnerOnlyFile(const std::filesystem::path& path, std::string_view content) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0) return systemError("open", path.string(), errno);
    if (auto failure = writeAllOrClose(descriptor, content, path.string())) return failure;
    if (::close(descriptor) != 0) return systemError("close", path.string(), errno);
    return std::nullopt;
}

}  // namespace certkeep::platform
