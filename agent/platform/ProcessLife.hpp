#pragma once
// The agent's own life as a process: its standard streams, the lock a daemon
// holds while it lives, and the requests to end it.

#include <filesystem>

#include "Error.hpp"

namespace certkeep::platform {

// The standard streams as callers read them.
// Output and log lines end in "\n" alone on every system: callers parse them
// byte for byte, so Windows' text mode must not turn "\n" into "\r\n".
void useByteExactStandardStreams();

// A lock on a file held until the process ends, however it ends: the system
// lets go of it with the process, so a killed holder leaves no stale lock.
// On POSIX systems an flock on the file; on Windows the file opened with no
// sharing at all. The file itself is left in place.
enum class LockResult {
    Taken,         // this process holds the lock until it ends
    HeldElsewhere  // another process holds it
};

// Creates the file when missing and takes the lock without waiting; an error
// when the file cannot be created, opened or locked for another reason.
Expected<LockResult> lockForProcessLife(const std::filesystem::path& path);

// Interrupt and termination requests to the agent (on a console: Ctrl-C,
// Ctrl-Break, closing the console, logging off, shutting down).
// Call before the first thread starts, so that only the waiting thread takes
// the requests; later requests while one is pending are merged into it.
void prepareTerminationSignals();

// Blocks until the first request arrives.
void waitForTerminationSignal();

}  // namespace certkeep::platform
