#pragma once
// Starting a child program on POSIX systems, shared by the plain start and by
// the keeper of a process tree. All of it runs in a child that borrows or
// copies the memory of a multi-threaded agent, so it makes async-signal-safe
// calls only and allocates nothing.

#include <sys/types.h>

#include <cstddef>
#include <vector>

namespace certkeep::platform {

// What the child needs, all prepared before it starts.
struct ChildPlan {
    const char* path;
    char* const* argv;
    char* const* envp;
    int streams[3];  // sources of standard input, output and error; -1 keeps the agent's
    int report;      // where an exec failure is written as an errno value; closed on exec
    bool endWithAgent;
    pid_t agent;
    char* commandLine;  // the agent's command line, which a keeper overwrites with its name
    std::size_t commandLineSize;
};

// Writes errno to the report pipe and ends the child with status 127.
[[noreturn]] void reportAndExit(int report);

// Sets up the streams, signals and process group of plan and execs its program.
[[noreturn]] void becomeChild(const ChildPlan& plan);

// What the keeper of a process tree tells the agent through its event pipe.
inline constexpr char kTreeWentToBackground = 'B';  // the program ended with status 0, processes it started run on
inline constexpr char kTreeProgramEnded = 'E';  // followed by the tree's wait status as an int (see keepProcessTree)

#ifdef __linux__
// Runs in a forked copy of the agent, as the parent of plan's program and a
// child subreaper, so that everything the program starts comes back to it
// when orphaned, even in a session of its own. Ends every process of the tree
// when the agent closes control (the agent's kill, or the agent's end however
// it ends), when the program failed, and on SIGHUP, SIGINT or SIGTERM; else
// waits until the last process of the tree has ended. Never returns.
// The keeper shows in the process list by this name (its command line, when
// the agent's was remembered, and its short name).
[[noreturn]] void keepProcessTree(const ChildPlan& plan, int control, int events);
inline constexpr char kKeeperName[] = "certkeep-keeper";

// The processes whose parent is pid, from /proc; for the agent, not for a child.
std::vector<pid_t> childrenOf(pid_t pid);
#endif

}  // namespace certkeep::platform
