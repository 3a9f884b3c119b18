#pragma once
// Ctrl-C as a request to the console rather than the end of the program:
// while an InterruptCatcher lives, SIGINT only raises a flag, and calls it
// interrupts are not restarted, so that a waiting read or poll returns at
// once. Catchers nest; each restores what it found.

#include <csignal>

namespace tavo::host {

class InterruptCatcher {
public:
    InterruptCatcher();
    ~InterruptCatcher();
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;

private:
    struct sigaction previous_ = {};
};

// True once for each Ctrl-C since the last call.
bool TakeInterrupt();
// Forgets a Ctrl-C that came while no one waited for one, also one still
// held back (InterruptsHeldBack).
void DiscardInterrupts();

// SIGINT held back while the object lives, except inside a wait that
// passes Unblocked() (ppoll), so that a Ctrl-C cannot slip in between the
// test of the flag and the wait.
class InterruptsHeldBack {
public:
    InterruptsHeldBack();
    ~InterruptsHeldBack();
    InterruptsHeldBack(const InterruptsHeldBack&) = delete;
    InterruptsHeldBack& operator=(const InterruptsHeldBack&) = delete;

    // The mask to wait under: SIGINT let through.
    const sigset_t* Unblocked() const { return &unblocked_; }

private:
    sigset_t previous_;
    sigset_t unblocked_;
};

}  // namespace tavo::host
