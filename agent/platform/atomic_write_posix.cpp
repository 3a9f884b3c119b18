/*
 * Writes content to path.tmp, syncs it and closes it, renames it over path, and then syncs the
 * directory. The rename step is passed in by the caller, so its failure can be produced on
 * purpose. The directory sync runs only after a successful rename.
 */
#include "platform/atomic_write.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/descriptor_posix.hpp"

namespace certkeep::platform {
namespace {

// Makes the rename itself durable; failures are of no consequence to the caller.
void syncDirectoryOf(const std::filesystem::path& path) {
    std::filesystem::path directory = path.parent_path();
    // A bare file name has an empty parent path, which cannot be opened; the current directory
    // holds such a file.
    if (directory.empty()) directory = ".";
    const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace

MaybeError renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        return systemError("rename", from.string() + " " + to.string(), errno);
    }
    return std::nullopt;
}

MaybeError atomicWrite(const std::filesystem::path& path, std::string_view content, RenameFile rename) {
    const std::filesystem::path temporary = path.string() + ".tmp";
    // O_TRUNC empties a .tmp file left from an earlier interrupted write; the 0666 mode is
    // narrowed by the umask.
    const int descriptor = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0) return systemError("open", temporary.string(), errno);
    if (auto failure = writeAllOrClose(descriptor, content, temporary.string())) return failure;
    if (::fsync(descriptor) != 0) {
        const int code = errno;
        ::close(descriptor);
        return systemError("sync", temporary.string(), code);
    }
    ::close(descriptor);
    if (auto failure = rename(temporary, path)) return failure;
    syncDirectoryOf(path);
    return std::nullopt;
}

}  // namespace certkeep::platform
