/*
 * Starts child programs on POSIX with fork and execvp. runProcess gathers standard output and
 * error through two close-on-exec pipes, polling both, and then reaps the child. BackgroundProcess
 * keeps the child's pid. Its destructor sends SIGTERM and reaps the child unless waitForExit has
 * already done so. Both paths go through execChild, which rewires the standard handles and changes
 * the folder and environment in the child only. It exits with 126 when chdir fails and 127 when
 * exec fails. TempDir, processGone and pidWrittenTo rest on mkdtemp and /proc.
 */
#include "ChildProcess.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "ProcessHelpers.hpp"

namespace certkeep::testing {
namespace {

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void execChild(const std::string& program, const std::vector<std::string>& args,
                            const ProcessOptions& options, int outWrite, int errWrite) {
    // The pipe ends were opened O_CLOEXEC; the dup2 copies have that flag cleared, so only the
    // standard handles reach the new program.
    if (outWrite >= 0) dup2(outWrite, STDOUT_FILENO);
    if (errWrite >= 0) dup2(errWrite, STDERR_FILENO);
    const int nullInput = open("/dev/null", O_RDONLY);
    if (nullInput >= 0) dup2(nullInput, STDIN_FILENO);
    // Status 126 keeps a bad working folder apart from a program that could not be started (127).
    if (!options.workDir.empty() && chdir(options.workDir.c_str()) != 0) _exit(126);
    // These changes happen in the forked child only, and execvp below searches the PATH set here,
    // so a PATH override picks which program runs.
    for (const auto& [name, value] : options.env) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(program.c_str(), argv.data());
    _exit(127);
}

int statusOf(int waitStatus) { return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1; }

}  // namespace

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessOptions& options) {
    int outPipe[2];
    int errPipe[2];
    // The write ends must not leak into other children started later, or their pipes would stay
    // open.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) execChild(program, args, options, outPipe[1], errPipe[1]);
    // The parent closes its write ends so that read returns 0 once the child side closes;
    // otherwise the loop below would never end.
    close(outPipe[1]);
    close(errPipe[1]);

    ProcessResult result;
    pollfd streams[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    // Both pipes are polled together, so a child blocked on a full standard error pipe cannot
    // stall while only standard output is being read.
    while (open > 0) {
        if (poll(streams, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (streams[i].fd < 0 || streams[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t got = read(streams[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                close(streams[i].fd);
                streams[i].fd = -1;
                --open;
            }
        }
    }
    int waitStatus = 0;
    while (waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    // For example, a child that calls exit(2) gives 2, and one ended by SIGTERM gives -1.
    result.exitStatus = statusOf(waitStatus);
    return result;
}

BackgroundProcess::BackgroundProcess(const std::string& program, const std::vector<std::string>& args,
                                     const ProcessOptions& options) {
    int errWrite = -1;
    if (!options.errFile.empty()) {
        // A file that is already there is truncated and keeps its existing mode; 0600 applies only
        // to a new file.
        errWrite = open(options.errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (errWrite < 0) throw std::runtime_error("open " + options.errFile.string());
    }
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    // No stdout descriptor is passed, so the background child shares this process's standard
    // output.
    if (pid_ == 0) execChild(program, args, options, -1, errWrite);
    if (errWrite >= 0) close(errWrite);
}

void BackgroundProcess::sendSignal(int signal) {
    if (pid_ > 0) kill(pid_, signal);
}

int BackgroundProcess::waitForExit() {
    if (pid_ <= 0) return -1;
    int waitStatus = 0;
    while (waitpid(pid_, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    // Clearing the pid stops the destructor from signalling or waiting on a process that has
    // already been reaped.
    pid_ = -1;
    return statusOf(waitStatus);
}

BackgroundProcess::~BackgroundProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int waitStatus = 0;
    while (waitpid(pid_, &waitStatus, 0) < 0 && errno == EINTR) {
    }
}

bool BackgroundProcess::running() {
    int waitStatus = 0;
    // WNOHANG returns 0 while the child lives; once it has ended this call reaps it and returns
    // its pid, so the answer is false.
    return pid_ > 0 && waitpid(pid_, &waitStatus, WNOHANG) == 0;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "certkeep-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, which is why the pattern is a mutable string.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    path_ = pattern;
}

bool processGone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    // No stat file means no such process.
    if (!std::getline(stat, line)) return true;
    // The command name in parentheses may hold spaces or ')', so the last ')' is used; the state
    // letter is two characters after it, as in "42 (sh) Z ...".
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

pid_t pidWrittenTo(const std::filesystem::path& file) {
    std::string text;
    // Written by the shell with a line end last, so a whole line is a whole number.
    eventually([&] {
        text = readFile(file);
        return !text.empty() && text.back() == '\n';
    });
    // std::stoi reads the leading digits, so "4312\n" gives 4312; -1 means the line was never
    // completed.
    return text.empty() || text.back() != '\n' ? -1 : std::stoi(text);
}

}  // namespace certkeep::testing
