/*
 * Starts a child program with posix_spawnp. Its stdout and stderr can be tied to pipes that the
 * caller reads through OutputPipe, and its stdin is either fed from a string by a helper thread or
 * opened on /dev/null. Pipes and input must be set before start, which hands the writing ends to
 * the child and then closes the agent's copies. State keeps the pid and a reaped flag under one
 * mutex, so kill and wait on different threads agree on whether the process id still names this
 * child.
 */
#include "platform/process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "format.hpp"
#include "platform/descriptor_posix.hpp"

extern char** environ;

namespace certkeep::platform {
namespace {

Error systemError(std::string_view operation, int code) { return makeError("%s: %s", {operation, std::strerror(code)}); }

// Sets the descriptor to -1 after closing it, so a second call, or a call on an end never set,
// does nothing.
void closeQuietly(int& descriptor) {
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
}

// A child that outlives its reader must not take the agent down with SIGPIPE;
// writes to a closed pipe fail with EPIPE instead.
void ignoreBrokenPipes() {
    static std::once_flag once;
    std::call_once(once, [] { ::signal(SIGPIPE, SIG_IGN); });
}

struct PipeEnds {
    int read = -1;
    int write = -1;
};

Expected<PipeEnds> makePipe() {
    int ends[2];
    // O_CLOEXEC keeps both ends out of the child, except where a dup2 action places them, and out
    // of any other child spawned in the meantime.
    if (::pipe2(ends, O_CLOEXEC) != 0) return systemError("pipe", errno);
    return PipeEnds{ends[0], ends[1]};
}

Error exitError(int waitStatus) {
    // A child killed by a signal is reported by the signal's name; otherwise by its exit code, for
    // example "exit status 2".
    if (WIFSIGNALED(waitStatus)) return Error(std::string("signal: ") + strsignal(WTERMSIG(waitStatus)));
    return Error("exit status " + std::to_string(WEXITSTATUS(waitStatus)));
}

}  // namespace

struct OutputPipe::Handle {
    int descriptor = -1;
};

OutputPipe::OutputPipe(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}

OutputPipe::~OutputPipe() { closeQuietly(handle_->descriptor); }

std::size_t OutputPipe::read(char* buffer, std::size_t size) {
    while (true) {
        const ssize_t got = ::read(handle_->descriptor, buffer, size);
        if (got < 0 && errno == EINTR) continue;
        // End of stream and a read error both return 0, so a reader stops at either one.
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }
}

struct Process::State {
    std::mutex lock;
    int childStdout = -1;  // writing ends handed to the child
    int childStderr = -1;
    std::optional<std::string> input;
    std::thread inputWriter;
    pid_t pid = -1;
    bool reaped = false;
};

Process::Process(std::string program, std::vector<std::string> args)
    : program_(std::move(program)), args_(std::move(args)), state_(std::make_unique<State>()) {}

Process::~Process() {
    closeQuietly(state_->childStdout);
    closeQuietly(state_->childStderr);
    if (state_->inputWriter.joinable()) state_->inputWriter.join();
}

namespace {

// Any earlier writing end for this stream is closed first, so asking for the same pipe twice
// leaves only the newest one connected.
Expected<std::shared_ptr<OutputPipe>> attach(int& childEnd) {
    auto ends = makePipe();
    if (!ends) return ends.error();
    closeQuietly(childEnd);
    childEnd = ends->write;
    auto handle = std::make_unique<OutputPipe::Handle>();
    handle->descriptor = ends->read;
    return std::make_shared<OutputPipe>(std::move(handle));
}

}  // namespace

Expected<std::shared_ptr<OutputPipe>> Process::stdoutPipe() { return attach(state_->childStdout); }
Expected<std::shared_ptr<OutputPipe>> Process::stderrPipe() { return attach(state_->childStderr); }

Expected<std::shared_ptr<OutputPipe>> Process::combinedPipe() {
    auto pipe = attach(state_->childStdout);
    if (!pipe) return pipe;
    closeQuietly(state_->childStderr);
    // A duplicate rather than the same number, so that stdout and stderr can each be closed once
    // on their own after the spawn.
    state_->childStderr = ::fcntl(state_->childStdout, F_DUPFD_CLOEXEC, 0);
    if (state_->childStderr < 0) return systemError("dup", errno);
    return pipe;
}

void Process::setStdin(std::string content) { state_->input = std::move(content); }

MaybeError Process::start() {
    ignoreBrokenPipes();
    State& s = *state_;
    PipeEnds input;
    if (s.input) {
        auto ends = makePipe();
        if (!ends) return ends.error();
        input = *ends;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input.read >= 0) {
        posix_spawn_file_actions_adddup2(&actions, input.read, STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    if (s.childStdout >= 0) posix_spawn_file_actions_adddup2(&actions, s.childStdout, STDOUT_FILENO);
    if (s.childStderr >= 0) posix_spawn_file_actions_adddup2(&actions, s.childStderr, STDERR_FILENO);

    // The child starts with no blocked signals and default actions, whatever
    // the agent does with them.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGPIPE, SIGINT, SIGTERM}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    argv.push_back(program_.data());
    for (auto& arg : args_) argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int failure = ::posix_spawnp(&pid, program_.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The child holds its own copies of these ends, so the agent closes its copies at once;
    // otherwise a reader would never see end of stream.
    closeQuietly(input.read);
    closeQuietly(s.childStdout);
    closeQuietly(s.childStderr);
    if (failure != 0) {
        closeQuietly(input.write);
        // ENOENT for a name without '/' means the PATH search found nothing, and this is reported
        // in its own wording.
        if (failure == ENOENT && program_.find('/') == std::string::npos) {
            return makeError("exec: %q: executable file not found in $PATH", {program_});
        }
        return makeError("fork/exec %s: %s", {program_, std::strerror(failure)});
    }
    {
        const std::lock_guard<std::mutex> hold(s.lock);
        s.pid = pid;
    }
    if (input.write >= 0) {
        // The feed runs on its own thread, because a child that fills its output before reading
        // all of its input would otherwise block against the agent's write.
        s.inputWriter = std::thread([descriptor = input.write, content = std::move(*s.input)]() mutable {
            writeAll(descriptor, content);  // a child that closes its input ends the feed
            closeQuietly(descriptor);
        });
    }
    return std::nullopt;
}

MaybeError Process::kill() {
    const std::lock_guard<std::mutex> hold(state_->lock);
    // pid stays -1 until start succeeds, so kill before start is an error.
    if (state_->pid <= 0) return Error("os: process not started");
    // Once the child is reaped, its id may belong to another process, so no signal is sent.
    if (state_->reaped) return std::nullopt;
    if (::kill(state_->pid, SIGKILL) != 0 && errno != ESRCH) return systemError("kill", errno);
    return std::nullopt;
}

MaybeError Process::wait() {
    State& s = *state_;
    pid_t pid = -1;
    {
        const std::lock_guard<std::mutex> hold(s.lock);
        pid = s.pid;
    }
    if (pid <= 0) return Error("os: process not started");
    // Wait for the end without reaping, so that a concurrent kill never meets
    // a process id that the system has handed out again.
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0) {
        if (errno != EINTR) return systemError("wait", errno);
    }
    int waitStatus = 0;
    {
        const std::lock_guard<std::mutex> hold(s.lock);
        // The child is reaped under the lock that kill holds, so kill sees either the live child
        // or reaped set, never a freed id.
        while (::waitpid(pid, &waitStatus, 0) < 0) {
            if (errno != EINTR) return systemError("wait", errno);
        }
        s.reaped = true;
    }
    // Joined after the child has ended; the child's exit closes the reading side of the pipe, so a
    // blocked writer fails with EPIPE and finishes.
    if (s.inputWriter.joinable()) s.inputWriter.join();
    // Only a normal exit with code 0 is success; any other code, or a signal, becomes an error.
    if (WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0) return std::nullopt;
    return exitError(waitStatus);
}

}  // namespace certkeep::platform
