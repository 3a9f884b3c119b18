/*
 * Takes the daemon lock on a file in the status file's folder and ends the process with one fatal
 * log line when the lock fails or another holder has it.
 */
#include "DaemonLock.hpp"

#include <filesystem>
#include <system_error>

#include "AgentState.hpp"
#include "Log.hpp"
#include "platform/ProcessLife.hpp"

namespace certkeep {
namespace {

constexpr std::string_view kAnotherDaemon = "Another certkeep daemon is already running in %s";
constexpr std::string_view kFailedLock = "Failed to lock %s: %v";

// The folder as an operator would look for it: absolute, without "." parts.
std::string folderName(const std::filesystem::path& folder) {
    std::error_code failed;
    // The error-code overload does not throw: when canonical fails, the folder is named as given
    // instead.
    const std::filesystem::path full = std::filesystem::canonical(folder, failed);
    return failed ? folder.string() : full.string();
}

}  // namespace

void holdDaemonLock() {
    const std::filesystem::path statusFile{kStatusFilePath};
    const std::filesystem::path lockFile = statusFile.parent_path() / kDaemonLockFile;
    const Expected<platform::LockResult> lock = platform::lockForProcessLife(lockFile);
    if (!lock) fatalf(kFailedLock, {lockFile.string(), lock.error()});
    // The message names the folder, since the lock file's name is fixed.
    if (*lock == platform::LockResult::HeldElsewhere) fatalf(kAnotherDaemon, {folderName(statusFile.parent_path())});
}

}  // namespace certkeep
