/*
 * Runs the built tavo-host (TAVO_HOST_PATH) as a child process in two ways. RunHost forks it with
 * three pipes, writes the whole input and closes standard input. It then polls standard output and
 * error together until both close or stay silent for kSilenceLimitMs, and kills a silent child
 * before reaping it. HostTerminal runs the program on a pseudo-terminal instead: Type writes keys,
 * WaitFor and Wait read into screen_, and the destructor kills and reaps a child that Wait did not
 * reap. ScratchFile gives each test a file in a fresh temporary folder, while OutputLines,
 * JsonLines and WithCommands shape the arguments and the output.
 */
#include "HostProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tavo::testing {

namespace {

// A guard against a hung child, not a measure of speed.
constexpr int kSilenceLimitMs = 20000;

// The returned pointers point into program and into the caller's strings, so both must live until
// execv; program is an out parameter for that reason. execv takes non-const char pointers but does
// not change the strings.
std::vector<char*> Argv(const std::vector<std::string>& arguments, std::string& program) {
    program = TAVO_HOST_PATH;
    std::vector<char*> argv{program.data()};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    return argv;
}

// Gives -1 when waitpid fails or the child ended by a signal, as after the SIGKILL sent to a
// silent child.
int ExitStatusOf(int pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace

HostRun RunHost(const std::vector<std::string>& arguments, const std::string& input) {
    int in[2];
    int out[2];
    int err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) {
        return {};
    }
    std::string program;
    std::vector<char*> argv = Argv(arguments, program);
    const pid_t pid = fork();
    // In the child every original pipe end is closed after dup2. An inherited write end of in
    // would keep standard input from ever reaching end of file.
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
            close(fd);
        }
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the test process's exit handlers, and the
        // parent sees status 127.
        _exit(127);
    }
    // The parent drops the child's ends so that reads of out[0] and err[0] end once the child
    // exits.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // Small inputs: the pipe takes them whole; a closed pipe is the child's choice.
    signal(SIGPIPE, SIG_IGN);
    if (!input.empty() && write(in[1], input.data(), input.size()) < 0) {
        // The child stopped reading; its output tells the test why.
    }
    // Closing the pipe gives the child end of file on standard input.
    close(in[1]);

    HostRun run;
    // Both pipes are read in one loop, so the child cannot block on a full error pipe while the
    // parent waits on standard output.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open = 2;
    // The loop ends when both streams have closed, or when poll times out after kSilenceLimitMs
    // with no data, or when poll fails.
    while (open > 0 && poll(fds, 2, kSilenceLimitMs) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            // A read of 0 is end of file. poll ignores a negative fd, so the closed stream drops
            // out of the set.
            if (got <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            } else {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            }
        }
    }
    // A stream still open means the loop stopped on silence; the child is killed so that waitpid
    // below does not hang.
    for (const pollfd& fd : fds) {
        if (fd.fd >= 0) {
            close(fd.fd);
            kill(pid, SIGKILL);
        }
    }
    run.exitStatus = ExitStatusOf(pid);
    return run;
}

// A final line feed makes no empty last line: "a\nb\n" gives {"a", "b"}, while "a\n\nb" keeps the
// empty middle line. Text without a final line feed keeps its last piece.
std::vector<std::string> OutputLines(const std::string& out) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < out.size();) {
        const std::size_t end = std::min(out.find('\n', start), out.size());
        lines.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Each line must be JSON; a line that does not parse throws and fails the test.
std::vector<nlohmann::json> JsonLines(const std::string& out) {
    std::vector<nlohmann::json> objects;
    for (const std::string& line : OutputLines(out)) {
        objects.push_back(nlohmann::json::parse(line));
    }
    return objects;
}

std::vector<std::string> WithCommands(std::vector<std::string> arguments, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        arguments.push_back("-c");
        arguments.push_back(line);
    }
    return arguments;
}

ScratchFile::ScratchFile(const std::string& text) {
    // mkdtemp creates the folder and rewrites the XXXXXX in pattern to the folder's real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "tavo-host-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
        directory_ = pattern;
    }
    path_ = directory_ + "/file";
    // The temporary stream closes at the end of the statement, so the file is complete before any
    // child reads it.
    std::ofstream(path_, std::ios::binary) << text;
}

ScratchFile::~ScratchFile() {
    std::error_code ignored;
    // The error_code form keeps the destructor from throwing, and everything a test puts beside
    // the file goes with the folder.
    std::filesystem::remove_all(directory_, ignored);
}

std::string ScratchFile::Read() const {
    std::ifstream file(path_, std::ios::binary);
    // Binary mode keeps the bytes as written; a file that cannot be opened reads as empty.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

HostTerminal::HostTerminal(const std::vector<std::string>& arguments, const std::string& stateHome) {
    // The history goes to a folder of the test's, never to the user's own.
    const std::string stateFolder = stateHome.empty() ? ownStateHome_.Path() + ".state" : stateHome;
    std::string program;
    std::vector<char*> argv = Argv(arguments, program);
    winsize size{};
    size.ws_row = 40;
    size.ws_col = 200;
    // The child gets the terminal's other side as its standard streams, 40 rows by 200 columns;
    // master_ is the parent's side.
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
        // These are set only in the child, so the test process's environment is unchanged.
        setenv("TERM", "xterm", 1);
        setenv("XDG_STATE_HOME", stateFolder.c_str(), 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
}

HostTerminal::~HostTerminal() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) {
        close(master_);
    }
}

void HostTerminal::Type(const std::string& keys) {
    if (write(master_, keys.data(), keys.size()) < 0) {
        // The failure is recorded in screen_ so that a check on Screen shows it.
        screen_ += "\n[typing failed]\n";
    }
}

bool HostTerminal::WaitFor(const std::string& text, int occurrences) {
    auto count = [this, &text] {
        int found = 0;
        // The search restarts one past each match, so overlaps count: "aa" occurs twice in "aaa".
        // All output so far counts, including text an earlier WaitFor already saw.
        for (std::size_t at = screen_.find(text); at != std::string::npos; at = screen_.find(text, at + 1)) {
            ++found;
        }
        return found;
    };
    while (count() < occurrences) {
        pollfd fd{master_, POLLIN, 0};
        if (poll(&fd, 1, kSilenceLimitMs) <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t got = read(master_, buffer, sizeof buffer);
        // Once the program has ended, the terminal reads as 0 or as an error.
        if (got <= 0) {
            return false;
        }
        screen_.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

int HostTerminal::Wait() {
    // Drain what is left so that the child is never blocked on a full
    // terminal; the terminal closes when the program ends.
    char buffer[4096];
    pollfd fd{master_, POLLIN, 0};
    bool closed = false;
    while (!closed && poll(&fd, 1, kSilenceLimitMs) > 0) {
        const ssize_t got = read(master_, buffer, sizeof buffer);
        closed = got <= 0;
        if (!closed) {
            screen_.append(buffer, static_cast<std::size_t>(got));
        }
    }
    if (!closed) {
        screen_ += "\n[still running: killed]\n";
        return -1;  // the destructor kills and reaps it
    }
    const int status = ExitStatusOf(pid_);
    // The child is reaped, so the destructor must not kill or wait for this pid again.
    pid_ = -1;
    return status;
}

}  // namespace tavo::testing
