#pragma once
// Supervision of the TLS tunnel program (stunnel): started with the daemon's
// configuration file as its only argument, its two output streams copied to
// the agent's standard error, killed with every process it started when its
// stop signal is raised, and its own end reported. A program that goes into
// the background (exit 0, a forked copy runs on) still counts as running
// until the last of its processes has ended. Failures are also written into
// the status file, as tunnel events.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "AgentState.hpp"
#include "Error.hpp"
#include "OneShotSignal.hpp"
#include "platform/Process.hpp"

namespace certkeep {

// The tunnel program: $STUNNEL_EXE, or "stunnel" on the search path.
std::string stunnelProgram();

// Holds the one exit result of a process; the waiter puts it in once.
class ExitQueue {
public:
    void put(MaybeError result);
    bool ready() const;
    // The result, once; nothing when it has not arrived or was taken.
    std::optional<MaybeError> take();

private:
    mutable std::mutex lock_;
    std::optional<MaybeError> result_;
    bool closed_ = false;
};

// Starts a task that waits for the process to end and puts the outcome into
// the returned queue; arrival is announced through wake.
std::shared_ptr<ExitQueue> waitForCmd(std::shared_ptr<platform::Process> cmd, std::shared_ptr<OneShotSignal> wake);

// One started tunnel program, its supervisor and its two output copiers.
class TunnelRun {
public:
    // Blocks until the supervisor has finished: the program was killed or has ended.
    void waitUntilStopped();
    // Blocks until both output streams have been copied to their end as well.
    void waitUntilOutputCopied();

    void supervisorFinished();
    void copierStarted();
    void copierFinished();

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool stopped_ = false;
    int copiers_ = 0;
};

// Starts the program and its supervisor and returns at once. Raising quit
// kills the program; the supervisor raises quit itself when the program ends.
// A failure to attach a pipe or to start writes a code and ends the agent.
std::shared_ptr<TunnelRun> startStunnel(const std::string& stunnelConfig, std::shared_ptr<OneShotSignal> quit,
                                        AgentState& state = agentState());

}  // namespace certkeep
