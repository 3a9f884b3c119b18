/*
 * Opens the file without blocking, checks with fstat on the same descriptor that it is a regular
 * file, and reads it in 8 KiB chunks, failing once the total passes limit. Every failure after the
 * open goes through fail, which closes the descriptor.
 */
#include "platform/regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "format.hpp"
#include "platform/descriptor_posix.hpp"

namespace certkeep::platform {

Expected<std::string> readRegularFile(const std::filesystem::path& path, std::size_t limit) {
    // Without O_NONBLOCK, opening a pipe waits for a writer.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return systemError("open", path.string(), errno);
    const auto fail = [&](Error error) -> Expected<std::string> {
        ::close(descriptor);
        return error;
    };
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) return fail(systemError("stat", path.string(), errno));
    if (!S_ISREG(info.st_mode)) return fail(makeError(kNotRegularFile, {path.string()}));
    std::string content;
    char buffer[8192];
    while (true) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return fail(systemError("read", path.string(), errno));
        if (got == 0) break;
        content.append(buffer, static_cast<std::size_t>(got));
        // A file of exactly limit bytes passes; at most one chunk past the limit is read before
        // the error.
        if (content.size() > limit) return fail(makeError(kFileTooLarge, {path.string(), limit}));
    }
    ::close(descriptor);
    return content;
}

}  // namespace certkeep::platform
