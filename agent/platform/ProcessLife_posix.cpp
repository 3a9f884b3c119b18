#include "platform/ProcessLife.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Descriptor_posix.hpp"

namespace certkeep::platform {
namespace {

enum class Locked { Taken, HeldElsewhere, Failed };

// Takes an exclusive flock without waiting; sets errno on failure.
Locked lockDescriptor(int descriptor) {
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        return errno == EWOULDBLOCK ? Locked::HeldElsewhere : Locked::Failed;
    }
    return Locked::Taken;
}

// A link planted at the name is refused rather than followed; the descriptor
// is not passed on to the programs the agent starts.
int openLockFile(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
}

// The descriptors stay open, and the locks taken, until the process ends.
Expected<LockResult> lockFor(int descriptor, const std::string& subject) {
    switch (lockDescriptor(descriptor)) {
    case Locked::Taken: return LockResult::Taken;
    case Locked::HeldElsewhere: ::close(descriptor); return LockResult::HeldElsewhere;
    case Locked::Failed: break;
    }
    const int code = errno;
    ::close(descriptor);
    return systemError("lock", subject, code);
}

}  // namespace

// Opening takes the lowest free number, which is the closed stream's when the
// streams are looked at in order.
void openMissingStandardStreams() {
    for (int stream = 0; stream <= 2; ++stream) {
        if (::fcntl(stream, F_GETFD) >= 0 || errno != EBADF) continue;
        const int opened = ::open("/dev/null", O_RDWR | O_NOCTTY);
        if (opened > stream) {
            ::dup2(opened, stream);
            ::close(opened);
        }
    }
}

// POSIX streams never translate line ends.
void useByteExactStandardStreams() {}

Expected<LockResult> lockForProcessLife(const std::filesystem::path& path) {
    // The folder first: its lock holds whatever becomes of the file's name.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
    // A folder that this user may enter but not list keeps the file's lock alone.
    if (folderDescriptor < 0 && errno != EACCES) return systemError("open", folder.string(), errno);
    if (folderDescriptor >= 0) {
        const Expected<LockResult> folderLock = lockFor(folderDescriptor, folder.string());
        if (!folderLock || *folderLock == LockResult::HeldElsewhere) return folderLock;
    }

    int descriptor = openLockFile(path);
    // A file that another user left (a daemon once run as root) and that this
    // user may not open is replaced when the folder lets this user do so.
    if (descriptor < 0 && (errno == EACCES || errno == EPERM) && ::unlink(path.c_str()) == 0) {
        descriptor = openLockFile(path);
    }
    if (descriptor < 0) return systemError("open", path.string(), errno);
    return lockFor(descriptor, path.string());
}

namespace {

sigset_t terminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, signal);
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
