#pragma once
// The agent's own life as a process: its standard streams, the lock a daemon
// holds while it lives, and the requests to end it.

#include <filesystem>

#include "Error.hpp"

namespace certkeep::platform {

// Gives each standard stream that the agent was started without (closed
// descriptors 0 to 2 on POSIX systems, missing standard handles on Windows)
// the null device, before anything else opens a file: a file opened later
// would otherwise take the stream's place and receive its output.
void openMissingStandardStreams();

// Output and log lines end in "\n" alone on every system: callers parse them
// byte for byte, so Windows' text mode must not turn "\n" into "\r\n".
void useByteExactStandardStreams();

enum class LockResult {
    Taken,         // this process holds the lock until it ends
    HeldElsewhere  // another process holds it
};

// A lock held until the process ends, however it ends: the system lets go of
// it with the process, so a killed holder leaves no stale lock. It guards the
// folder of path, with path as its file. Creates the file when missing, and
// replaces one that cannot be opened (left by another user) when the folder
// allows; takes the lock without waiting. An error when the lock cannot be
// taken for another reason.
// On POSIX systems an flock on the folder itself and on the file: deleting
// the file does not let a second holder in. On Windows the file opened with
// no sharing at all, which nobody can delete while it is open.
Expected<LockResult> lockForProcessLife(const std::filesystem::path& path);

// Interrupt and termination requests to the agent (on a console: Ctrl-C,
// Ctrl-Break, closing the console, logging off, shutting down; on POSIX
// systems SIGINT, SIGTERM and SIGHUP, as the terminal that started the
// daemon closes).
// Call before the first thread starts, so that only the waiting thread takes
// the requests; later requests while one is pending are merged into it.
void prepareTerminationSignals();

// Blocks until the first request arrives.
void waitForTerminationSignal();

}  // namespace certkeep::platform
