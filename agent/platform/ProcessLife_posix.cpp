#include "platform/ProcessLife.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <sys/file.h>
#include <cerrno>

#include "platform/Descriptor_posix.hpp"

namespace certkeep::platform {

// POSIX streams never translate line ends.
void useByteExactStandardStreams() {}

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

namespace {

sigset_t terminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

// Blocked in every thread (threads inherit the mask), the signals stay pending
// until sigwait takes them.
void prepareTerminationSignals() {
    const sigset_t set = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void waitForTerminationSignal() {
    const sigset_t set = terminationSignals();
    int received = 0;
    while (sigwait(&set, &received) != 0) {
    }
}

}  // namespace certkeep::platform
