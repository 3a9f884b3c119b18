/*
 * Runs an action once, on a thread of its own, when heard() has not been called for the limit.
 * stop(), which the destructor also calls, ends that thread, and the action does not run if it has
 * not run yet. One mutex guards all state.
 */
#include "SilenceTimer.hpp"

#include <utility>

namespace certkeep {

SilenceTimer::SilenceTimer(std::chrono::milliseconds limit, std::function<void()> onSilence)
    : limit_(limit), onSilence_(std::move(onSilence)), lastHeard_(std::chrono::steady_clock::now()) {
    thread_ = std::thread([this] { run(); });
}

SilenceTimer::~SilenceTimer() { stop(); }

void SilenceTimer::heard() {
    const std::lock_guard<std::mutex> hold(lock_);
    lastHeard_ = std::chrono::steady_clock::now();
}

void SilenceTimer::stop() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        stopped_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool SilenceTimer::fired() const {
    const std::lock_guard<std::mutex> hold(lock_);
    return fired_;
}

void SilenceTimer::run() {
    std::unique_lock<std::mutex> hold(lock_);
    while (!stopped_) {
        // Example: with a limit of 100 ms and heard() at 60 ms, the wait ends at 100, the deadline
        // is now 160, and the thread waits again.
        const auto deadline = lastHeard_ + limit_;
        if (std::chrono::steady_clock::now() >= deadline) {
            fired_ = true;
            // The lock is released before the action, so the action may call heard() or fired()
            // without blocking on it.
            hold.unlock();
            onSilence_();
            return;
        }
        // heard() moves the deadline without a wake-up; the wait ends at the old one and looks again.
        changed_.wait_until(hold, deadline);
    }
}

}  // namespace certkeep
