#pragma once
// A lock on a file held until the process ends, however it ends: the system
// lets go of it with the process, so a killed holder leaves no stale lock.
// On POSIX systems an flock on the file; on Windows the file opened with no
// sharing at all. The file itself is left in place.

#include <filesystem>

#include "Error.hpp"

namespace certkeep::platform {

enum class LockResult {
    Taken,         // this process holds the lock until it ends
    HeldElsewhere  // another process holds it
};

// Creates the file when missing and takes the lock without waiting; an error
// when the file cannot be created, opened or locked for another reason.
Expected<LockResult> lockForProcessLife(const std::filesystem::path& path);

}  // namespace certkeep::platform
