/*
 * Starts the tunnel program as a child whose whole process tree is bound to the agent. It attaches
 * copiers for both output streams and a detached supervisor thread. A waiter thread puts the exit
 * result into an ExitQueue and pokes the quit signal. The supervisor kills the program when quit
 * is raised; otherwise it reports the end and raises quit itself. TunnelRun counts the copiers and
 * records the supervisor's end, so callers can wait for either.
 */
#include "Tunnel.hpp"

#include <thread>

#include "Log.hpp"
#include "ProcessMessages.hpp"
#include "platform/Environment.hpp"

namespace certkeep {
namespace {

constexpr const char* kDefaultStunnel = "stunnel";
constexpr const char* kStunnelVariable = "STUNNEL_EXE";

constexpr std::string_view kFailedStart = "Failed to start stunnel: %v";
constexpr std::string_view kStartedWithConfig = "stunnel started with config:";
constexpr std::string_view kFailedKill = "Failed to kill stunnel process: %v";
constexpr std::string_view kExitedWithError = "stunnel process exited with error: %v";
constexpr std::string_view kExitedSuccessfully = "stunnel process exited successfully";
constexpr std::string_view kWentToBackground =
    "stunnel went into the background; it is still supervised, but its configuration should say foreground = yes";

// Copies until the stream ends; a broken pipe ends it silently.
void startCopier(std::shared_ptr<platform::OutputPipe> pipe, std::shared_ptr<TunnelRun> run) {
    // Counted before the thread exists, so waitUntilOutputCopied cannot see zero copiers while a
    // copier has yet to begin.
    run->copierStarted();
    std::thread([pipe = std::move(pipe), run = std::move(run)] {
        char buffer[4096];
        for (std::size_t got; (got = pipe->read(buffer, sizeof buffer)) > 0;) {
            copyToStandardError(std::string_view(buffer, got));
        }
        run->copierFinished();
    }).detach();
}

// The event is published before fatalf, which does not return, so the status file holds the code
// when the agent ends.
[[noreturn]] void failWithStatus(AgentState& state, TunnelEvent event, std::string_view format, const Error& error) {
    state.publishTunnelEvent(event);
    fatalf(format, {error});
}

void supervise(std::shared_ptr<platform::Process> process, std::shared_ptr<OneShotSignal> quit,
               std::shared_ptr<TunnelRun> run, AgentState& state) {
    const auto exit = waitForCmd(process, quit);
    // The waiter pokes quit once the result is in, so this wait also wakes when the program ends.
    // True means quit was raised first, and the program is killed.
    if (quit->waitUntil([&] { return exit->ready(); })) {
        // The exit result that may still arrive is of no interest any more.
        if (auto failure = process->kill()) failWithStatus(state, TunnelEvent::KillFailed, kFailedKill, *failure);
        // Called on both ways out, so waitUntilStopped returns whether the program was killed or
        // ended by itself.
        run->supervisorFinished();
        return;
    }
    const std::optional<MaybeError> result = exit->take();
    // An error counts only when a result arrived and holds one. A missing result is logged as a
    // successful exit.
    if (result && *result) {
        state.publishTunnelEvent(TunnelEvent::EndedWithError);
        logPrintf(kExitedWithError, {**result});
    } else {
        logLine(kExitedSuccessfully);
    }
    quit->raise();  // no tunnel runs now; the next pass that wants one starts it
    run->supervisorFinished();
}

}  // namespace

std::string stunnelProgram() {
    const std::string configured = platform::getEnv(kStunnelVariable);
    // An empty $STUNNEL_EXE counts as unset.
    return configured.empty() ? kDefaultStunnel : configured;
}

void ExitQueue::put(MaybeError result) {
    const std::lock_guard<std::mutex> hold(lock_);
    // Only the first result is kept. closed_ stays set after take(), so a later put is dropped and
    // take() then gives nothing.
    if (closed_) return;
    result_ = std::move(result);
    closed_ = true;
}

bool ExitQueue::ready() const {
    const std::lock_guard<std::mutex> hold(lock_);
    return result_.has_value();
}

std::optional<MaybeError> ExitQueue::take() {
    const std::lock_guard<std::mutex> hold(lock_);
    std::optional<MaybeError> result = std::move(result_);
    result_.reset();
    return result;
}

std::shared_ptr<ExitQueue> waitForCmd(std::shared_ptr<platform::Process> cmd, std::shared_ptr<OneShotSignal> wake) {
    auto queue = std::make_shared<ExitQueue>();
    std::thread([cmd = std::move(cmd), wake = std::move(wake), queue] {
        // Once per start: the program detaches only once.
        queue->put(cmd->wait([] { logLine(kWentToBackground); }));
        // Poked only after put, so a woken waiter already sees ready().
        wake->poke();
    }).detach();
    return queue;
}

void TunnelRun::waitUntilStopped() {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return stopped_; });
}

void TunnelRun::waitUntilOutputCopied() {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return stopped_ && copiers_ == 0; });
}

void TunnelRun::supervisorFinished() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        stopped_ = true;
    }
    changed_.notify_all();
}

void TunnelRun::copierStarted() {
    const std::lock_guard<std::mutex> hold(lock_);
    ++copiers_;
}

void TunnelRun::copierFinished() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        --copiers_;
    }
    changed_.notify_all();
}

std::shared_ptr<TunnelRun> startStunnel(const std::string& stunnelConfig, std::shared_ptr<OneShotSignal> quit,
                                        AgentState& state) {
    auto process = std::make_shared<platform::Process>(stunnelProgram(), std::vector<std::string>{stunnelConfig});
    // Never left running without the agent that supervises it, however the
    // agent ends, nor anything it starts, even when it forks into the background.
    process->endTreeWithAgent();
    // Both pipes are attached and their copiers are running before start(). A failure at either
    // step ends the agent after recording its event.
    auto errorPipe = process->stderrPipe();
    if (!errorPipe) failWithStatus(state, TunnelEvent::StderrPipeFailed, kFailedStderrPipe, errorPipe.error());
    auto outputPipe = process->stdoutPipe();
    if (!outputPipe) failWithStatus(state, TunnelEvent::StdoutPipeFailed, kFailedStdoutPipe, outputPipe.error());
    auto run = std::make_shared<TunnelRun>();
    startCopier(*errorPipe, run);
    startCopier(*outputPipe, run);
    if (auto failure = process->start()) failWithStatus(state, TunnelEvent::StartFailed, kFailedStart, *failure);
    logPrintln({kStartedWithConfig, stunnelConfig});

    // state is captured by reference and must outlive the detached supervisor.
    std::thread([process, quit = std::move(quit), run, &state] { supervise(process, quit, run, state); }).detach();
    return run;
}

}  // namespace certkeep
