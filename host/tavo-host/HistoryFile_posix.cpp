#include "HistoryFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tavo::host {

namespace {
constexpr const char* kStateFolderBelowHome = ".local/state";
constexpr const char* kProgramFolder = "tavo-host";
constexpr const char* kHistoryFileName = "history";
constexpr mode_t kOwnerOnly = 0700;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}
}  // namespace

std::string PrepareHistoryFile(std::string& error) {
    std::filesystem::path folder = Environment("XDG_STATE_HOME");
    // A relative XDG path is to be ignored, as if it were not set.
    if (folder.empty() || folder.is_relative()) {
        const std::string home = Environment("HOME");
        if (home.empty()) {
            error = "neither XDG_STATE_HOME nor HOME is set";
            return {};
        }
        folder = std::filesystem::path(home) / kStateFolderBelowHome;
    }
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure) {
        error = "cannot make " + folder.string() + ": " + failure.message();
        return {};
    }
    folder /= kProgramFolder;
    // Made for the user only; a folder that is there already, or a link to
    // one, keeps the mode its owner gave it.
    if (::mkdir(folder.c_str(), kOwnerOnly) != 0 && errno != EEXIST) {
        error = "cannot make " + folder.string() + ": " + std::strerror(errno);
        return {};
    }
    const std::filesystem::path file = folder / kHistoryFileName;
    // Reading a FIFO or a device would wait for ever before the first prompt.
    struct stat status {};
    if (::stat(file.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        error = file.string() + " is not a regular file";
        return {};
    }
    return file.string();
}

}  // namespace tavo::host
