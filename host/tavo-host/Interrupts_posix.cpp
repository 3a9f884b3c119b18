/*
 * Handles Ctrl-C through SIGINT. A catcher installs a handler that only sets a flag, and a
 * hold-back object blocks SIGINT and records a mask without it. WaitForInput passes that mask to
 * ppoll, so SIGINT can arrive only during the wait. A Ctrl-C that comes before the wait stays
 * pending and ends ppoll at once with EINTR, instead of being lost between the flag test and the
 * wait.
 */
#include "Interrupts.h"

#include <poll.h>

#include <cerrno>
#include <csignal>
#include <ctime>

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

struct InterruptCatcher::Saved {
    struct sigaction previous = {};
};

struct InterruptsHeldBack::Saved {
    sigset_t previous;
    sigset_t unblocked;  // the mask to wait under: SIGINT let through
};

struct HeldBackAccess {
    // Hands WaitForInput the private wait mask without exposing it in the header.
    static const sigset_t* Unblocked(const InterruptsHeldBack& held) { return &held.saved_->unblocked; }
};

InterruptCatcher::InterruptCatcher() : saved_(std::make_unique<Saved>()) {
    struct sigaction action = {};
    action.sa_handler = NoteInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a waiting call returns
    sigaction(SIGINT, &action, &saved_->previous);
}

InterruptCatcher::~InterruptCatcher() { sigaction(SIGINT, &saved_->previous, nullptr); }

bool TakeInterrupt() {
    const bool taken = interrupted != 0;
    interrupted = 0;
    return taken;
}

void DiscardInterrupts() {
    sigset_t pending;
    sigemptyset(&pending);
    if (sigpending(&pending) == 0 && sigismember(&pending, SIGINT) == 1) {
        const sigset_t interrupt = InterruptOnly();
        int signal = 0;
        sigwait(&interrupt, &signal);
    }
    TakeInterrupt();
}

InterruptsHeldBack::InterruptsHeldBack() : saved_(std::make_unique<Saved>()) {
    const sigset_t interrupt = InterruptOnly();
    sigprocmask(SIG_BLOCK, &interrupt, &saved_->previous);
    saved_->unblocked = saved_->previous;
    sigdelset(&saved_->unblocked, SIGINT);
}

InterruptsHeldBack::~InterruptsHeldBack() { sigprocmask(SIG_SETMASK, &saved_->previous, nullptr); }

WaitResult WaitForInput(int descriptor, std::optional<std::chrono::nanoseconds> timeout,
                        const InterruptsHeldBack& held) {
    timespec limit{};
    if (timeout) {
        // Splits the timeout into whole seconds and the rest: 1500000000 ns gives tv_sec 1 and
        // tv_nsec 500000000.
        limit.tv_sec = static_cast<std::time_t>(timeout->count() / 1000000000);
        limit.tv_nsec = static_cast<long>(timeout->count() % 1000000000);
    }
    pollfd input{descriptor, POLLIN, 0};
    // With descriptor -1 no descriptor is watched, so only Ctrl-C or the timeout ends the call; a
    // null limit waits without end.
    const int ready =
        ppoll(&input, descriptor >= 0 ? 1 : 0, timeout ? &limit : nullptr, HeldBackAccess::Unblocked(held));
    if (ready > 0) {
        return WaitResult::Readable;
    }
    if (ready == 0) {
        return WaitResult::TimedOut;
    }
    return errno == EINTR ? WaitResult::Interrupted : WaitResult::Failed;
}

}  // namespace tavo::host
