#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Descriptor_posix.hpp"
#include "platform/ProcessLock.hpp"

namespace certkeep::platform {

Expected<LockResult> lockForProcessLife(const std::filesystem::path& path) {
    // A link planted at the name is refused rather than followed; the
    // descriptor is not passed on to the programs the agent starts.
    const int descriptor =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (descriptor < 0) return systemError("open", path.string(), errno);
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        if (code == EINTR) continue;
        ::close(descriptor);
        if (code == EWOULDBLOCK) return LockResult::HeldElsewhere;
        return systemError("lock", path.string(), code);
    }
    // The descriptor stays open, and the lock taken, until the process ends.
    return LockResult::Taken;
}

}  // namespace certkeep::platform
