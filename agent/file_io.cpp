/*
 * Reads a file whole, in 8 KiB chunks, into a string. Failures become errors naming the operation,
 * path and system message. An optional FileFailure out-parameter tells a missing file from any
 * other failure. An empty file yields an empty string.
 */
#include "file_io.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "format.hpp"

namespace certkeep {
namespace {

// unique_ptr calls this only for a file that was opened, and does so on every return path.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

Error systemError(std::string_view operation, const std::filesystem::path& path, int code) {
    return makeError("%s %s: %s", {operation, path.string(), std::strerror(code)});
}

}  // namespace

Expected<std::string> readWholeFile(const std::filesystem::path& path, FileFailure* failure) {
    auto report = [&](FileFailure kind, Error error) -> Expected<std::string> {
        if (failure != nullptr) *failure = kind;
        return error;
    };
    if (failure != nullptr) *failure = FileFailure::None;
    // Cleared so that the errno read after fopen belongs to this call.
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.string().c_str(), "rb"));
    if (!file) {
        // Saved at once, before later calls can overwrite errno.
        const int code = errno;
        return report(code == ENOENT ? FileFailure::Missing : FileFailure::Other, systemError("open", path, code));
    }
    std::string content;
    char buffer[8192];
    while (true) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        content.append(buffer, got);
        // A full chunk may have more behind it; a short one means end of file or an error. A
        // 10000-byte file reads 8192, then 1808, then stops.
        if (got == sizeof buffer) continue;
        // The errno is the one left by the failed fread.
        if (std::ferror(file.get()) != 0) return report(FileFailure::Other, systemError("read", path, errno));
        break;
    }
    return content;
}

}  // namespace certkeep
