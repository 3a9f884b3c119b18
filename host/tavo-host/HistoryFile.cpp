/*
 * Works out the history file's path from XDG_STATE_HOME, or from HOME when that is unusable, then
 * makes the tavo-host folder and restricts it to its owner.
 */
#include "HistoryFile.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tavo::host {

namespace {
constexpr const char* kStateFolderBelowHome = ".local/state";
constexpr const char* kProgramFolder = "tavo-host";
constexpr const char* kHistoryFileName = "history";

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}
}  // namespace

std::string PrepareHistoryFile(std::string& error) {
    // An unset variable gives an empty path, which falls through to HOME below.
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
    folder /= kProgramFolder;
    std::error_code failure;
    // create_directories reports no error when the folder already exists.
    std::filesystem::create_directories(folder, failure);
    if (failure) {
        error = "cannot make " + folder.string() + ": " + failure.message();
        return {};
    }
    // Replaces the folder's mode with owner read, write and search; the path is returned whatever
    // this call reports.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                 failure);
    return (folder / kHistoryFileName).string();
}

}  // namespace tavo::host
