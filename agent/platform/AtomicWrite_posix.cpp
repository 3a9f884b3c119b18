#include "platform/AtomicWrite.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/Descriptor_posix.hpp"

namespace certkeep::platform {
namespace {

// Makes the rename itself durable; failures are of no consequence to the caller.
void syncDirectoryOf(const std::filesystem::path& path) {
    std::filesystem::path directory = path.parent_path();
    if (directory.empty()) directory = ".";
    const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

// With O_EXCL the call fails on any existing name, a link included, instead of
// following it; a taken name is drawn anew.
mode_t permissionsFor(FileAccess access) { return access == FileAccess::OwnerOnly ? 0600 : 0644; }

int createExclusively(const std::filesystem::path& target, FileAccess access, std::filesystem::path& temporary) {
    const mode_t mode = permissionsFor(access);
    int descriptor = -1;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && descriptor < 0; ++attempt) {
        temporary = temporarySibling(target);
        descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (descriptor < 0 && errno != EEXIST) break;
    }
    return descriptor;
}

}  // namespace

MaybeError renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        return systemError("rename", from.string() + " " + to.string(), errno);
    }
    return std::nullopt;
}

MaybeError atomicWrite(const std::filesystem::path& path, std::string_view content, FileAccess access,
                       RenameFile rename) {
    std::filesystem::path temporary;
    const int descriptor = createExclusively(path, access, temporary);
    if (descriptor < 0) return systemError("open", temporary.string(), errno);
    const auto discard = [&](Error failure) -> MaybeError {
        ::unlink(temporary.c_str());
        return failure;
    };
    // The file-creation mask may have taken bits away (077 would hide the
    // status file from its readers): the bits are set as asked.
    if (::fchmod(descriptor, permissionsFor(access)) != 0) {
        const int code = errno;
        ::close(descriptor);
        return discard(systemError("chmod", temporary.string(), code));
    }
    if (auto failure = writeAllOrClose(descriptor, content, temporary.string())) return discard(std::move(*failure));
    if (::fsync(descriptor) != 0) {
        const int code = errno;
        ::close(descriptor);
        return discard(systemError("sync", temporary.string(), code));
    }
    ::close(descriptor);
    if (auto failure = rename(temporary, path)) return discard(std::move(*failure));
    syncDirectoryOf(path);
    return std::nullopt;
}

}  // namespace certkeep::platform
