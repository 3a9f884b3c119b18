#include "platform/Machine.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <memory>
#include <string>
#include <system_error>

namespace certkeep::platform {

namespace {

std::string lowerCase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool isProcessNumber(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The first line of /proc/<pid>/comm, lower-cased; empty for a process that
// is gone.
std::string imageNameOf(std::string_view pid) {
    const std::string path = "/proc/" + std::string(pid) + "/comm";
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return {};
    char buffer[64];
    const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
    ::close(descriptor);
    if (got <= 0) return {};
    const std::string_view text(buffer, static_cast<std::size_t>(got));
    return lowerCase(text.substr(0, text.find('\n')));
}

struct DirectoryClose {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

// The process found last time: the daemon asks every pass for the same
// image, which mostly still runs under the same number, so that one file is
// read instead of every process's.
std::atomic<long> lastFound{0};

}  // namespace

// The image name of a Linux process is the file name it was started from, as
// kept in /proc/<pid>/comm (at most 15 characters).
Expected<bool> isImageRunning(std::string_view imageName) {
    const std::string wanted = lowerCase(imageName);
    if (const long remembered = lastFound.load(); remembered > 0 && imageNameOf(std::to_string(remembered)) == wanted) {
        return true;
    }
    const std::unique_ptr<DIR, DirectoryClose> processes(::opendir("/proc"));
    if (processes == nullptr) return Error("open /proc: " + std::generic_category().message(errno));
    while (const dirent* entry = ::readdir(processes.get())) {
        const std::string_view name = entry->d_name;
        if (!isProcessNumber(name) || imageNameOf(name) != wanted) continue;
        lastFound.store(std::stol(std::string(name)));
        return true;
    }
    return false;
}

// Linux ping: -c count, -W seconds to wait for the reply.
std::vector<std::string> pingArguments(const std::string& address) { return {"-c", "1", "-W", "2", address}; }

// Nothing beyond the default CA file and directory.
MaybeError addSystemTrustAnchors(X509_STORE* /*store*/) { return std::nullopt; }

}  // namespace certkeep::platform
