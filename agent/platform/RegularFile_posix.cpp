/*
 * Reads a whole file through one descriptor, refusing anything but a regular file and anything
 * past a byte limit. The type is checked with fstat on the descriptor already opened, so the file
 * that was tested is the file that gets read. Each failure records its ReadFailure kind through
 * fail, and every exit after a successful open closes the descriptor.
 */
#include "platform/RegularFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Format.hpp"
#include "platform/Descriptor_posix.hpp"

namespace certkeep::platform {

Expected<std::string> readRegularFile(const std::filesystem::path& path, std::size_t limit, ReadFailure* failure) {
    const auto fail = [&](ReadFailure kind, Error error) -> Expected<std::string> {
        if (failure != nullptr) *failure = kind;
        return error;
    };
    // Reset first, so that the caller's variable never keeps a kind left from an earlier call.
    if (failure != nullptr) *failure = ReadFailure::None;
    // Without O_NONBLOCK, opening a pipe waits for a writer; without O_NOCTTY a
    // terminal could become the agent's controlling terminal.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        const int code = errno;
        // Only ENOENT counts as missing; a permission error or a path through a non-directory is
        // reported as Other.
        return fail(code == ENOENT ? ReadFailure::Missing : ReadFailure::Other,
                    systemError("open", path.string(), code));
    }
    const auto closeAndFail = [&](ReadFailure kind, Error error) {
        ::close(descriptor);
        return fail(kind, std::move(error));
    };
    struct stat info {};
    if (::fstat(descriptor, &info) != 0)
        return closeAndFail(ReadFailure::Other, systemError("stat", path.string(), errno));
    if (!S_ISREG(info.st_mode))
        return closeAndFail(ReadFailure::NotRegular, makeError(kNotRegularFile, {path.string()}));
    std::string content;
    char buffer[8192];
    while (true) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return closeAndFail(ReadFailure::Other, systemError("read", path.string(), errno));
        if (got == 0) break;
        content.append(buffer, static_cast<std::size_t>(got));
        // Checked after each append, so a file of exactly limit bytes passes: with limit 10, a
        // 12-byte file is read as one 12-byte chunk and fails as TooLarge.
        if (content.size() > limit) {
            return closeAndFail(ReadFailure::TooLarge, makeError(kFileTooLarge, {path.string(), limit}));
        }
    }
    ::close(descriptor);
    return content;
}

}  // namespace certkeep::platform
