#pragma once
// Child processes started with an argument vector (never through a shell), with
// pipes from their standard output and error and, optionally, a text fed to
// their standard input.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Error.hpp"

namespace certkeep::platform {

// The reading end of a pipe from a child process.
class OutputPipe {
public:
    struct Handle;
    explicit OutputPipe(std::unique_ptr<Handle> handle);
    ~OutputPipe();
    OutputPipe(const OutputPipe&) = delete;
    OutputPipe& operator=(const OutputPipe&) = delete;

    // Bytes read into buffer; 0 at the end of the stream or after a failure.
    std::size_t read(char* buffer, std::size_t size);

private:
    std::unique_ptr<Handle> handle_;
};

class Process {
public:
    // program is looked up on the executable search path when it has no directory part.
    Process(std::string program, std::vector<std::string> args);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Pipes are attached before start; their writing ends go to the child.
    Expected<std::shared_ptr<OutputPipe>> stdoutPipe();
    Expected<std::shared_ptr<OutputPipe>> stderrPipe();
    // One pipe for both streams, in the order the program writes them.
    Expected<std::shared_ptr<OutputPipe>> combinedPipe();
    // The child reads this text and then the end of its input; without it, an empty input.
    void setStdin(std::string content);

    // Ties the child to the agent, before start: it is killed when the agent
    // ends, however the agent ends (on Linux when the thread that started it
    // ends, so start it from a thread that lives as long as the agent), and it
    // runs in a process group of its own, so that kill() ends it together with
    // what it started and console interrupts reach only the agent.
    void endWithAgent();
    // endWithAgent for everything the child starts too, also what leaves its
    // process group or session: kill() ends all of it, and so does the end
    // of the agent, even by SIGKILL. A child that ends with status 0 while
    // processes it started run on has gone into the background (a program
    // that forks a daemon); wait() then goes on until the last of them has
    // ended. On Linux a small keeper process (a child subreaper) stands
    // between the agent and the child; on Windows a kill-on-close job holds
    // the tree.
    void endTreeWithAgent();

    MaybeError start();
    // Ends the process at once; a process that has already ended counts as killed.
    MaybeError kill();
    // Waits for the end; nothing for exit status 0, else "exit status N" or "signal: N".
    // Called once, from one thread. For a tree (endTreeWithAgent), the result
    // is the child's own, or, once it has gone into the background, that of
    // the last process of the tree to end (a background copy killed by a
    // signal reads "signal: ..."); wentToBackground is called, on the same
    // thread, when the child has gone into the background.
    MaybeError wait(const std::function<void()>& wentToBackground = {});

    const std::string& program() const { return program_; }

    struct State;

private:
    std::string program_;
    std::vector<std::string> args_;
    std::unique_ptr<State> state_;
};

// Runs a program to its end with standard output and error collected together.
struct CombinedRun {
    MaybeError error;  // as Process::wait, or the start failure
    std::string output;
};
CombinedRun runCombined(const std::string& program, const std::vector<std::string>& args);

// Makes the agent the last keeper of the trees it starts (endTreeWithAgent):
// on Linux a child subreaper, so that what a keeper killed on its own leaves
// behind comes to the agent, which ends all of it before wait() returns; a
// new tree never runs beside the remains of the last. For the agent's daemon,
// once, before its first tree; a process that starts children by other means
// must not call it.
void adoptOrphanedTrees();

// Lets a keeper of a tree show by its own name in the process list, in place
// of the agent's command line that it would repeat. Called from main.
void rememberCommandLine(int argc, char** argv);

// Ends the process at once with the given status, after flushing standard output and error.
[[noreturn]] void endProcess(int status);

}  // namespace certkeep::platform
