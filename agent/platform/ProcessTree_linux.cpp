// The keeper of a process tree: a forked copy of the agent that stays between
// the agent and a program which may start processes of its own, put them in
// other process groups or sessions, or go into the background. Only
// async-signal-safe calls, no allocation: the agent that it copies has threads.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "platform/ChildStart_posix.hpp"

namespace certkeep::platform {
namespace {

// The decimal digits of number at the end of buffer; returns where they start.
char* decimalBefore(char* end, long number) {
    do {
        *--end = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    return end;
}

// The number a directory entry's name spells, or -1 when it is not all digits.
long numberNamed(const char* name) {
    long number = 0;
    if (*name == '\0') return -1;
    for (; *name != '\0'; ++name) {
        if (*name < '0' || *name > '9') return -1;
        number = number * 10 + (*name - '0');
    }
    return number;
}

// Calls visit(number) for every entry of directory named by a number.
template <class Visit>
void forEachNumberedEntry(const char* directory, Visit visit) {
    const int listing = ::open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    alignas(dirent64) char buffer[8192];
    ssize_t got = 0;
    while ((got = ::getdents64(listing, buffer, sizeof buffer)) > 0) {
        for (ssize_t offset = 0; offset < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
            offset += entry->d_reclen;
            const long number = numberNamed(entry->d_name);
            if (number >= 0 && number != listing) visit(number);
        }
    }
    ::close(listing);
}

// The parent of a process from /proc/<pid>/stat, or -1.
pid_t parentOf(long pid) {
    char path[32] = "/proc/";
    char digits[24];
    char* const end = digits + sizeof digits;
    const char* number = decimalBefore(end, pid);
    std::size_t at = 6;
    while (number < end) path[at++] = *number++;
    for (const char* tail = "/stat"; *tail != '\0';) path[at++] = *tail++;
    path[at] = '\0';

    const int file = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) return -1;
    char stat[512];
    const ssize_t got = ::read(file, stat, sizeof stat - 1);
    ::close(file);
    if (got <= 0) return -1;
    // "pid (name) state ppid ...": the name may hold anything, so look from its last ')'.
    ssize_t nameEnd = got - 1;
    while (nameEnd >= 0 && stat[nameEnd] != ')') --nameEnd;
    if (nameEnd < 0 || nameEnd + 4 >= got) return -1;
    long parent = 0;
    for (ssize_t i = nameEnd + 4; i < got && stat[i] >= '0' && stat[i] <= '9'; ++i)
        parent = parent * 10 + (stat[i] - '0');
    return static_cast<pid_t>(parent);
}

// Keeps only the descriptors the keeper needs, so that it holds no pipe of
// another child of the agent open (its reader would never see the end).
void closeAllBut(const int (&kept)[7]) {
    forEachNumberedEntry("/proc/self/fd", [&](long descriptor) {
        if (descriptor <= 2) return;
        for (const int keep : kept) {
            if (keep == descriptor) return;
        }
        ::close(static_cast<int>(descriptor));
    });
}

void tell(int events, const void* data, std::size_t size) {
    // The agent may have gone; then nobody listens.
    while (::write(events, data, size) < 0 && errno == EINTR) {
    }
}

struct Program {
    pid_t pid = -1;
    bool ended = false;
    int status = 0;
    int lastStatus = 0;  // of the process of the tree that ended last
};

void note(Program& program, pid_t ended, int status) {
    program.lastStatus = status;
    if (ended != program.pid) return;
    program.ended = true;
    program.status = status;
}

// Reaps what has ended; false once no child is left.
bool reapEnded(Program& program) {
    while (true) {
        int status = 0;
        const pid_t ended = ::waitpid(-1, &status, WNOHANG);
        if (ended > 0) {
            note(program, ended, status);
        } else if (ended == 0) {
            return true;
        } else if (errno != EINTR) {
            return false;
        }
    }
}

// Kills every process of the tree. Killing a process hands its children to
// the keeper, so this goes on until the keeper has no child left.
void endTree(Program& program) {
    const pid_t self = ::getpid();
    // Its own group at once, while its id cannot belong to anything else.
    if (!program.ended) ::kill(-program.pid, SIGKILL);
    while (true) {
        forEachNumberedEntry("/proc", [&](long pid) {
            if (parentOf(pid) != self) return;
            // An unreaped child's id is nobody else's process or group id.
            ::kill(static_cast<pid_t>(-pid), SIGKILL);
            ::kill(static_cast<pid_t>(pid), SIGKILL);
        });
        int status = 0;
        const pid_t ended = ::waitpid(-1, &status, 0);
        if (ended < 0 && errno == EINTR) continue;
        if (ended < 0) return;
        note(program, ended, status);
        if (!reapEnded(program)) return;
    }
}

// Shows the keeper as kKeeperName: its short name, and its command line in
// the memory of the agent's, the rest of which is cleared.
void takeKeeperName(const ChildPlan& plan) {
    ::prctl(PR_SET_NAME, kKeeperName);
    if (plan.commandLine == nullptr || plan.commandLineSize == 0) return;
    std::size_t at = 0;
    for (; at + 1 < plan.commandLineSize && kKeeperName[at] != '\0'; ++at) plan.commandLine[at] = kKeeperName[at];
    for (; at < plan.commandLineSize; ++at) plan.commandLine[at] = '\0';
}

bool endedCleanly(const Program& program) { return WIFEXITED(program.status) && WEXITSTATUS(program.status) == 0; }

}  // namespace

std::vector<pid_t> childrenOf(pid_t pid) {
    std::vector<pid_t> children;
    forEachNumberedEntry("/proc", [&](long candidate) {
        if (parentOf(candidate) == pid) children.push_back(static_cast<pid_t>(candidate));
    });
    return children;
}

void keepProcessTree(const ChildPlan& plan, int control, int events) {
    // Out of the agent's process group, so that a console interrupt meant for
    // the agent does not end the keeper before the tree.
    ::setpgid(0, 0);
    takeKeeperName(plan);
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
    sigset_t watched;
    sigemptyset(&watched);
    for (const int signal : {SIGCHLD, SIGHUP, SIGINT, SIGTERM}) sigaddset(&watched, signal);
    ::sigprocmask(SIG_SETMASK, &watched, nullptr);
    const int signals = ::signalfd(-1, &watched, SFD_CLOEXEC);
    closeAllBut({control, events, signals, plan.report, plan.streams[0], plan.streams[1], plan.streams[2]});
    // An agent that ended before the keeper watched it has closed control already; start nothing.
    if (signals < 0 || ::getppid() != plan.agent) reportAndExit(plan.report);

    ChildPlan programPlan = plan;
    programPlan.endWithAgent = true;  // its own group, and killed if the keeper is
    programPlan.agent = ::getpid();
    Program program;
    program.pid = ::vfork();
    if (program.pid == 0) becomeChild(programPlan);
    if (program.pid < 0) reportAndExit(plan.report);
    ::setpgid(program.pid, program.pid);
    for (const int descriptor : {plan.report, plan.streams[0], plan.streams[1], plan.streams[2]}) {
        if (descriptor >= 0) ::close(descriptor);
    }

    bool toldBackground = false;
    // The tree's result: the program's own status; for a program that went
    // into the background, that of the last process of the tree, so that a
    // background copy killed by a signal is reported as a program that was.
    bool backgroundTreeEnded = false;
    while (true) {
        pollfd watch[2] = {{control, POLLIN, 0}, {signals, POLLIN, 0}};
        if (::poll(watch, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Anything on control, its end included, asks for the end of the tree.
        if (watch[0].revents != 0) break;
        bool stop = false;
        signalfd_siginfo received[8];
        const ssize_t got = ::read(signals, received, sizeof received);
        for (ssize_t i = 0; i < got / static_cast<ssize_t>(sizeof received[0]); ++i) {
            if (received[i].ssi_signo != SIGCHLD) stop = true;
        }
        if (stop) break;
        const bool anyLeft = reapEnded(program);
        if (!program.ended) continue;
        // A failed program leaves nothing behind; a finished tree is done.
        backgroundTreeEnded = toldBackground && !anyLeft;
        if (!endedCleanly(program) || !anyLeft) break;
        if (!toldBackground) {
            tell(events, &kTreeWentToBackground, 1);
            toldBackground = true;
        }
    }
    endTree(program);
    if (program.ended) {
        const int result = backgroundTreeEnded ? program.lastStatus : program.status;
        char message[1 + sizeof result];
        message[0] = kTreeProgramEnded;
        const auto* status = reinterpret_cast<const char*>(&result);
        for (std::size_t i = 0; i < sizeof result; ++i) message[1 + i] = status[i];
        tell(events, message, sizeof message);
    }
    ::_exit(0);
}

}  // namespace certkeep::platform
