#pragma once
// Ctrl-C as a request to the console rather than the end of the program:
// while an InterruptCatcher lives, Ctrl-C only raises a flag, and a wait in
// WaitForInput returns at once. Catchers nest; each restores what it found.
// Platform halves: Interrupts_posix.cpp (SIGINT), Interrupts_windows.cpp
// (the console's control handler).

#include <chrono>
#include <memory>
#include <optional>

namespace tavo::host {

class InterruptCatcher {
public:
    InterruptCatcher();
    ~InterruptCatcher();
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

// True once for each Ctrl-C since the last call.
bool TakeInterrupt();
// Forgets a Ctrl-C that came while no one waited for one, also one still
// held back (InterruptsHeldBack).
void DiscardInterrupts();

// Ctrl-C held back while the object lives, except inside WaitForInput, so
// that it cannot slip in between the test of the flag and the wait.
class InterruptsHeldBack {
public:
    InterruptsHeldBack();
    ~InterruptsHeldBack();
    InterruptsHeldBack(const InterruptsHeldBack&) = delete;
    InterruptsHeldBack& operator=(const InterruptsHeldBack&) = delete;

private:
    friend struct HeldBackAccess;
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

enum class WaitResult { Readable, Interrupted, TimedOut, Failed };

// Waits until `descriptor` has input (-1: no input is waited for), a Ctrl-C
// comes or `timeout` passes (none: no limit). On Windows only Ctrl-C and the
// time end the wait.
WaitResult WaitForInput(int descriptor, std::optional<std::chrono::nanoseconds> timeout,
                        const InterruptsHeldBack& held);

}  // namespace tavo::host
