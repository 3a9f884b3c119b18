#pragma once
// Runs an action once when nothing has been heard for a time limit: a thread
// that waits until heard() has not been called for the limit, then runs the
// action, unless stop() came first. Used to end a child process that has
// gone quiet.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace certkeep {

class SilenceTimer {
public:
    SilenceTimer(std::chrono::milliseconds limit, std::function<void()> onSilence);
    ~SilenceTimer();
    SilenceTimer(const SilenceTimer&) = delete;
    SilenceTimer& operator=(const SilenceTimer&) = delete;

    // Something was heard: the limit counts anew from now.
    void heard();
    // No action any more; returns once the thread has ended.
    void stop();
    // Whether the action ran.
    bool fired() const;

private:
    void run();

    const std::chrono::milliseconds limit_;
    const std::function<void()> onSilence_;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::chrono::steady_clock::time_point lastHeard_;
    bool stopped_ = false;
    bool fired_ = false;
    std::thread thread_;
};

}  // namespace certkeep
