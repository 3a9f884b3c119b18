#pragma once
// A signal that is raised at most once and stays raised. Whoever raises it
// first wins; later attempts do nothing. Waiters can also be woken for other
// news without raising it.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace certkeep {

class OneShotSignal {
public:
    // True when this call raised it.
    bool raise() {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            if (raised_) return false;
            raised_ = true;
        }
        changed_.notify_all();
        return true;
    }

    bool raised() const {
        const std::lock_guard<std::mutex> hold(lock_);
        return raised_;
    }

    // Wakes the waiters so that they look at their other condition again.
    void poke() {
        { const std::lock_guard<std::mutex> hold(lock_); }
        changed_.notify_all();
    }

    // Waits until the signal is raised or otherReady() is true; returns raised().
    template <class Ready>
    bool waitUntil(Ready otherReady) {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(hold, [&] { return raised_ || otherReady(); });
        return raised_;
    }

    // Waits until the signal is raised or the time has passed; returns raised().
    bool waitFor(std::chrono::milliseconds duration) {
        std::unique_lock<std::mutex> hold(lock_);
        return changed_.wait_for(hold, duration, [&] { return raised_; });
    }

private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    bool raised_ = false;
};

}  // namespace certkeep
