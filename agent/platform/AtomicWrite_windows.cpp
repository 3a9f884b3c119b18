#include <windows.h>

#include <sddl.h>

#include <memory>

#include "platform/AtomicWrite.hpp"
#include "platform/Handle_windows.hpp"

namespace certkeep::platform {
namespace {

// Full access for the file's owner and nobody else, not inherited from the
// directory: what the permission bits 0600 say on POSIX systems.
constexpr const wchar_t* kOwnerOnlyAccess = L"D:P(A;;FA;;;OW)";

struct LocalFreer {
    void operator()(void* memory) const { LocalFree(memory); }
};
using SecurityDescriptor = std::unique_ptr<void, LocalFreer>;

Expected<SecurityDescriptor> ownerOnlyDescriptor() {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kOwnerOnlyAccess, SDDL_REVISION_1, &descriptor,
                                                              nullptr)) {
        return windowsError("security descriptor", "", GetLastError());
    }
    return SecurityDescriptor(descriptor);
}

// CREATE_NEW fails on any existing name, a link included, instead of
// following it; a taken name is drawn anew. Writes go through to the disk.
HANDLE createExclusively(const std::filesystem::path& target, SECURITY_ATTRIBUTES* security,
                         std::filesystem::path& temporary) {
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = temporarySibling(target);
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, security, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    return file;
}

}  // namespace

// MOVEFILE_WRITE_THROUGH returns only once the rename is on disk, which is
// what flushing the directory achieves elsewhere. Unlike ReplaceFile, the
// moved file keeps its own access rights instead of taking the old file's.
MaybeError renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return windowsError("rename", from.string() + " " + to.string(), GetLastError());
    }
    return std::nullopt;
}

MaybeError atomicWrite(const std::filesystem::path& path, std::string_view content, FileAccess access,
                       RenameFile rename) {
    SecurityDescriptor descriptor;
    SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    if (access == FileAccess::OwnerOnly) {
        auto ownerOnly = ownerOnlyDescriptor();
        if (!ownerOnly) return ownerOnly.error();
        descriptor = std::move(*ownerOnly);
        security.lpSecurityDescriptor = descriptor.get();
    }
    std::filesystem::path temporary;
    const HANDLE file = createExclusively(path, &security, temporary);
    if (file == INVALID_HANDLE_VALUE) return windowsError("open", temporary.string(), GetLastError());
    const auto discard = [&](Error failure) -> MaybeError {
        DeleteFileW(temporary.c_str());
        return failure;
    };
    if (auto failure = writeAllOrClose(file, content, temporary.string())) return discard(std::move(*failure));
    if (!FlushFileBuffers(file)) {
        const DWORD code = GetLastError();
        CloseHandle(file);
        return discard(windowsError("sync", temporary.string(), code));
    }
    CloseHandle(file);
    if (auto failure = rename(temporary, path)) return discard(std::move(*failure));
    return std::nullopt;
}

}  // namespace certkeep::platform
