#include "platform/Process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

#include "Format.hpp"
#include "platform/ChildStart_posix.hpp"
#include "platform/Descriptor_posix.hpp"

extern char** environ;

namespace certkeep::platform {
namespace {

constexpr std::string_view kEnvironmentTooLarge =
    "the environment or the arguments are larger than the system allows: one string may hold at most 131072 "
    "bytes; look for a long value in the environment or in .env";

Error systemError(std::string_view operation, int code) {
    return makeError("%s: %s", {operation, std::strerror(code)});
}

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
    if (::pipe2(ends, O_CLOEXEC) != 0) return systemError("pipe", errno);
    return PipeEnds{ends[0], ends[1]};
}

// The children that this process started, so that a child it did not start
// (an orphan of a killed keeper, handed to the agent as a subreaper) is told
// apart. The lock is held from the start of a child until it is recorded.
// Never destroyed: a thread that waits for a child may still forget it while
// the process exits and runs the destructors of its statics.
std::mutex& startedLock = *new std::mutex;
std::vector<pid_t>& started = *new std::vector<pid_t>;
bool adoptsOrphans = false;  // under startedLock

// The command line's memory, which a keeper overwrites with its name.
char* commandLineArea = nullptr;
std::size_t commandLineAreaSize = 0;

void recordStarted(pid_t pid) {
    if (pid > 0) started.push_back(pid);
}

void forgetStarted(pid_t pid) {
    const std::lock_guard<std::mutex> hold(startedLock);
    std::erase(started, pid);
}

Error exitError(int waitStatus) {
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
    bool endWithAgent = false;
    bool keepTree = false;
    int control = -1;  // to the keeper of the tree: closing it ends the tree
    int events = -1;   // from the keeper of the tree
};

Process::Process(std::string program, std::vector<std::string> args)
    : program_(std::move(program)), args_(std::move(args)), state_(std::make_unique<State>()) {}

Process::~Process() {
    closeQuietly(state_->childStdout);
    closeQuietly(state_->childStderr);
    if (state_->inputWriter.joinable()) state_->inputWriter.join();
    closeQuietly(state_->control);
    closeQuietly(state_->events);
}

namespace {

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
    state_->childStderr = ::fcntl(state_->childStdout, F_DUPFD_CLOEXEC, 0);
    if (state_->childStderr < 0) return systemError("dup", errno);
    return pipe;
}

void Process::setStdin(std::string content) { state_->input = std::move(content); }

void reportAndExit(int report) {
    const int code = errno;
    [[maybe_unused]] const ssize_t written = ::write(report, &code, sizeof code);
    ::_exit(127);
}

void becomeChild(const ChildPlan& plan) {
    if (plan.endWithAgent) {
        ::setpgid(0, 0);
#ifdef __linux__
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // An agent that ended before the line above would never send it.
        if (::getppid() != plan.agent) ::_exit(127);
#endif
    }
    // Lifted above 2 first, so that moving one stream into place never
    // overwrites the source of another.
    int sources[3];
    for (int target = 0; target < 3; ++target) {
        sources[target] = plan.streams[target] < 0 ? -1 : ::fcntl(plan.streams[target], F_DUPFD_CLOEXEC, 3);
        if (plan.streams[target] >= 0 && sources[target] < 0) reportAndExit(plan.report);
    }
    for (int target = 0; target < 3; ++target) {
        if (sources[target] >= 0 && ::dup2(sources[target], target) < 0) reportAndExit(plan.report);
    }
    // No blocked signals and default actions, whatever the agent does with them.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (const int signal : {SIGPIPE, SIGINT, SIGTERM}) ::sigaction(signal, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(plan.path, plan.argv, plan.envp);
    reportAndExit(plan.report);
}

namespace {

// The child borrows the agent's memory until its exec, as posix_spawn's
// child does: nothing is copied for it, which costs the agent a fraction of
// a fork (the page tables, and a copy of every page it writes while a forked
// child still shares them). The agent resumes once the child has exec'd or
// ended. The agent handles no signal itself, so no handler of its can run in
// the child before the exec.
pid_t startChild(const ChildPlan& plan) {
    const pid_t pid = ::vfork();
    if (pid == 0) becomeChild(plan);
    return pid;
}

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// A name without a directory part is looked up on $PATH, as execvp does.
Expected<std::string> findProgram(const std::string& program) {
    if (program.find('/') != std::string::npos) return program;
    const char* searchPath = std::getenv("PATH");
    std::string_view directories = searchPath != nullptr ? searchPath : "/bin:/usr/bin";
    while (true) {
        const std::size_t colon = directories.find(':');
        const std::string_view directory = directories.substr(0, colon);
        const std::string candidate = (directory.empty() ? std::string(".") : std::string(directory)) + "/" + program;
        if (isExecutableFile(candidate)) return candidate;
        if (colon == std::string_view::npos) break;
        directories.remove_prefix(colon + 1);
    }
    return makeError("exec: %q: executable file not found in $PATH", {program});
}

// The errno value that a child failing to start wrote, or 0 once the report
// pipe closed on its exec.
int startFailureOf(int report) {
    int code = 0;
    ssize_t got = 0;
    while ((got = ::read(report, &code, sizeof code)) < 0 && errno == EINTR) {
    }
    return got == static_cast<ssize_t>(sizeof code) ? code : 0;
}

}  // namespace

void adoptOrphanedTrees() {
#ifdef __linux__
    const std::lock_guard<std::mutex> hold(startedLock);
    adoptsOrphans = ::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
#endif
}

void rememberCommandLine(int argc, char** argv) {
    if (argc <= 0 || argv == nullptr || argv[0] == nullptr) return;
    // The arguments lie one after another; the area ends where the last one does.
    char* end = argv[0];
    for (int i = 0; i < argc; ++i) {
        if (argv[i] != end) break;
        end += std::strlen(argv[i]) + 1;
    }
    commandLineArea = argv[0];
    commandLineAreaSize = static_cast<std::size_t>(end - argv[0]);
}

void Process::endWithAgent() { state_->endWithAgent = true; }

void Process::endTreeWithAgent() {
    state_->endWithAgent = true;
#ifdef __linux__
    state_->keepTree = true;
#endif
}

namespace {

#ifdef __linux__
// Forks the keeper of the tree, which starts the program itself. A fork, not
// a borrowed child: the keeper lives on beside the agent.
pid_t startKeeper(const ChildPlan& plan, int& control, int& events) {
    auto toKeeper = makePipe();
    if (!toKeeper) return -1;
    auto fromKeeper = makePipe();
    if (!fromKeeper) {
        closeQuietly(toKeeper->read);
        closeQuietly(toKeeper->write);
        return -1;
    }
    const pid_t pid = ::fork();
    if (pid == 0) keepProcessTree(plan, toKeeper->read, fromKeeper->write);
    const int forkError = errno;
    closeQuietly(toKeeper->read);
    closeQuietly(fromKeeper->write);
    control = toKeeper->write;
    events = fromKeeper->read;
    errno = forkError;
    return pid;
}
#endif

// Takes what the keeper of a tree reports until it ends: calls wentToBackground
// on that news, and gives the program's own wait status once it ended.
std::optional<int> followKeeper(int events, const std::function<void()>& wentToBackground) {
    std::optional<int> programStatus;
    char event = 0;
    while (true) {
        const ssize_t got = ::read(events, &event, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return programStatus;
        if (event == kTreeWentToBackground && wentToBackground) wentToBackground();
        int status = 0;
        if (event == kTreeProgramEnded &&
            ::read(events, &status, sizeof status) == static_cast<ssize_t>(sizeof status)) {
            programStatus = status;
        }
    }
}

}  // namespace

MaybeError Process::start() {
    ignoreBrokenPipes();
    State& s = *state_;
    PipeEnds input;
    // A child that never starts leaves no pipe end open, so that readers see the end.
    const auto abandon = [&](Error failure) -> MaybeError {
        for (int* descriptor : {&input.read, &input.write, &s.childStdout, &s.childStderr}) closeQuietly(*descriptor);
        return failure;
    };
    const auto path = findProgram(program_);
    if (!path) return abandon(path.error());
    if (s.input) {
        auto ends = makePipe();
        if (!ends) return abandon(ends.error());
        input = *ends;
    }
    auto report = makePipe();
    if (!report) return abandon(report.error());
    int nullInput = input.read >= 0 ? -1 : ::open("/dev/null", O_RDONLY | O_CLOEXEC);

    std::vector<char*> argv;
    argv.push_back(program_.data());
    for (auto& arg : args_) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const ChildPlan plan{path->c_str(),
                         argv.data(),
                         environ,
                         {input.read >= 0 ? input.read : nullInput, s.childStdout, s.childStderr},
                         report->write,
                         s.endWithAgent,
                         ::getpid(),
                         commandLineArea,
                         commandLineAreaSize};

    pid_t pid = -1;
    int forkError = 0;
    {
        const std::lock_guard<std::mutex> hold(startedLock);
#ifdef __linux__
        pid = s.keepTree ? startKeeper(plan, s.control, s.events) : startChild(plan);
#else
        pid = startChild(plan);
#endif
        forkError = errno;
        recordStarted(pid);
    }
    // Set here too, so that the group exists when start returns.
    if (pid > 0 && s.endWithAgent) ::setpgid(pid, pid);
    closeQuietly(report->write);
    closeQuietly(input.read);
    closeQuietly(nullInput);
    closeQuietly(s.childStdout);
    closeQuietly(s.childStderr);
    const int failure = pid < 0 ? forkError : startFailureOf(report->read);
    closeQuietly(report->read);
    if (failure != 0) {
        if (pid > 0) {
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
            forgetStarted(pid);
        }
        // Linux refuses a program whose environment holds one string over 128 KiB
        // (a long value in .env does it): the program is not to blame.
        if (failure == E2BIG) {
            return abandon(
                makeError("fork/exec %s: %s (%s)", {program_, std::strerror(failure), kEnvironmentTooLarge}));
        }
        return abandon(makeError("fork/exec %s: %s", {program_, std::strerror(failure)}));
    }
    {
        const std::lock_guard<std::mutex> hold(s.lock);
        s.pid = pid;
    }
    if (input.write >= 0) {
        s.inputWriter = std::thread([descriptor = input.write, content = std::move(*s.input)]() mutable {
            writeAll(descriptor, content);  // a child that closes its input ends the feed
            closeQuietly(descriptor);
        });
    }
    return std::nullopt;
}

MaybeError Process::kill() {
    const std::lock_guard<std::mutex> hold(state_->lock);
    if (state_->pid <= 0) return Error("os: process not started");
    if (state_->reaped) return std::nullopt;
    // The keeper of a tree ends all of it once control closes.
    if (state_->keepTree) {
        closeQuietly(state_->control);
        return std::nullopt;
    }
    // A child in a group of its own is killed together with what it started.
    const pid_t target = state_->endWithAgent ? -state_->pid : state_->pid;
    if (::kill(target, SIGKILL) != 0 && errno != ESRCH) return systemError("kill", errno);
    return std::nullopt;
}

namespace {

#ifdef __linux__
// Kills and reaps every child of the agent that it did not start, with its
// process group, until none is left: killing one hands its own children to
// the agent. Only a subreaper has such children.
void endOrphans() {
    const std::lock_guard<std::mutex> hold(startedLock);
    while (adoptsOrphans) {
        std::vector<pid_t> orphans;
        for (const pid_t child : childrenOf(::getpid())) {
            if (std::find(started.begin(), started.end(), child) == started.end()) orphans.push_back(child);
        }
        if (orphans.empty()) return;
        for (const pid_t orphan : orphans) {
            ::kill(-orphan, SIGKILL);
            ::kill(orphan, SIGKILL);
        }
        for (const pid_t orphan : orphans) {
            while (::waitpid(orphan, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }
}
#else
void endOrphans() {}
#endif

}  // namespace

MaybeError Process::wait(const std::function<void()>& wentToBackground) {
    State& s = *state_;
    pid_t pid = -1;
    {
        const std::lock_guard<std::mutex> hold(s.lock);
        pid = s.pid;
    }
    if (pid <= 0) return Error("os: process not started");
    const std::optional<int> programStatus = s.keepTree ? followKeeper(s.events, wentToBackground) : std::nullopt;
    // Wait for the end without reaping, so that a concurrent kill never meets
    // a process id that the system has handed out again.
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0) {
        if (errno != EINTR) return systemError("wait", errno);
    }
    int waitStatus = 0;
    {
        const std::lock_guard<std::mutex> hold(s.lock);
        while (::waitpid(pid, &waitStatus, 0) < 0) {
            if (errno != EINTR) return systemError("wait", errno);
        }
        s.reaped = true;
    }
    forgetStarted(pid);
    // A keeper that was killed alone, or failed, leaves the tree to the agent.
    if (s.keepTree) endOrphans();
    if (s.inputWriter.joinable()) s.inputWriter.join();
    if (programStatus) waitStatus = *programStatus;
    if (WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0) return std::nullopt;
    return exitError(waitStatus);
}

}  // namespace certkeep::platform
