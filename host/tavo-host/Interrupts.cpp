/*
 * Makes Ctrl-C only set a flag while a catcher lives, and blocks SIGINT while keeping a wait mask
 * that lets it through; each object restores what it found.
 */
#include "Interrupts.h"

namespace tavo::host {

namespace {

volatile std::sig_atomic_t interrupted = 0;

void NoteInterrupt(int /*signal*/) { interrupted = 1; }

sigset_t InterruptOnly() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    return set;
}

}  // namespace

InterruptCatcher::InterruptCatcher() {
    struct sigaction action = {};
    action.sa_handler = NoteInterrupt;
    sigemptyset(&action.sa_mask);
    // Without SA_RESTART, a blocking call hit by Ctrl-C fails with EINTR instead of resuming.
    action.sa_flags = 0;  // no SA_RESTART
    sigaction(SIGINT, &action, &previous_);
}

InterruptCatcher::~InterruptCatcher() { sigaction(SIGINT, &previous_, nullptr); }

bool TakeInterrupt() {
    const bool taken = interrupted != 0;
    interrupted = 0;
    return taken;
}

void DiscardInterrupts() {
    sigset_t pending;
    sigemptyset(&pending);
    // A blocked SIGINT stays pending; sigwait consumes it so it is not delivered once the mask is
    // restored.
    if (sigpending(&pending) == 0 && sigismember(&pending, SIGINT) == 1) {
        const sigset_t interrupt = InterruptOnly();
        int signal = 0;
        sigwait(&interrupt, &signal);
    }
    TakeInterrupt();
}

InterruptsHeldBack::InterruptsHeldBack() {
    const sigset_t interrupt = InterruptOnly();
    sigprocmask(SIG_BLOCK, &interrupt, &previous_);
    unblocked_ = previous_;
    sigdelset(&unblocked_, SIGINT);
}

InterruptsHeldBack::~InterruptsHeldBack() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace tavo::host
