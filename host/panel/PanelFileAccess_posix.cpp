/*
 * Reads and replaces panel files with POSIX descriptors. A read opens without blocking, checks the
 * opened descriptor with fstat, and asks for one byte beyond the limit to detect a file that is
 * too large. A save creates a randomly named sibling exclusively, writes and syncs it, closes it
 * with the result checked, and renames it over the target. A Descriptor closes whatever an early
 * return leaves open.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "PanelFileAccess.h"

namespace tavo::sim {

namespace {

constexpr mode_t kSavedFileMode = 0644;
constexpr int kTemporaryNameAttempts = 16;

class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return descriptor_; }
    // Closes now; false with errno set when closing reported a failure.
    bool Close() {
        const int descriptor = descriptor_;
        // Cleared before closing, so the destructor never closes the same number again, even when
        // close failed.
        descriptor_ = -1;
        return ::close(descriptor) == 0;
    }

private:
    int descriptor_;
};

std::string TemporarySibling(const std::string& path) {
    // One generator, seeded once, serves every call; the name is the path, ".tmp" and a number
    // below one billion.
    static std::mt19937_64 numbers{std::random_device{}()};
    return path + ".tmp" + std::to_string(numbers() % 1000000000);
}

bool WriteAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        // An interrupted write is retried, and a short write carries on from the first unwritten
        // byte.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A write that returns zero sets no errno, so EIO is set for the caller's strerror.
            errno = written == 0 ? EIO : errno;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

bool ReadRegularFile(const std::string& path, std::size_t mostBytes, std::string& text, std::string& error) {
    // O_NONBLOCK keeps open from waiting for a writer when the path is a FIFO.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) {
        error = std::strerror(errno);
        return false;
    }
    // The opened file is judged, not the name, which may have changed since.
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = "not a regular file";
        return false;
    }
    // One byte beyond the limit is asked for: with mostBytes 100, a 101-byte file fills the buffer
    // and is refused, while a 100-byte file stops at end of file.
    text.resize(mostBytes + 1);
    std::size_t held = 0;
    while (held < text.size()) {
        const ssize_t got = ::read(file.Get(), text.data() + held, text.size() - held);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = std::strerror(errno);
            return false;
        }
        if (got == 0) {
            break;
        }
        held += static_cast<std::size_t>(got);
    }
    text.resize(held);
    if (held > mostBytes) {
        error = "larger than " + std::to_string(mostBytes) + " bytes";
        return false;
    }
    return true;
}

bool ReplaceFileWith(const std::string& path, std::string_view text, std::string& error) {
    std::string temporary;
    int created = -1;
    // O_EXCL fails on any name that exists, a link included, instead of following it.
    for (int attempt = 0; attempt < kTemporaryNameAttempts && created < 0; ++attempt) {
        temporary = TemporarySibling(path);
        created = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kSavedFileMode);
        // Only a name clash tries another name; any other failure stops at once, leaving errno
        // from that open.
        if (created < 0 && errno != EEXIST) {
            break;
        }
    }
    if (created < 0) {
        error = std::strerror(errno);
        return false;
    }
    Descriptor file(created);
    // fsync before rename puts the data on disk before the name points at it; the chain stops at
    // the first failure, whose errno is reported.
    if (!WriteAll(file.Get(), text) || ::fsync(file.Get()) != 0 || !file.Close() ||
        std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace tavo::sim
