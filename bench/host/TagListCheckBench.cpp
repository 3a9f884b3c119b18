// tavo-host check on a list of 100,000 specifications (correct ones,
// mistakes with hints, modifiers, comments), the whole program from start to
// exit, its output thrown away: a list of that size checks in about a second.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

extern char** environ;

namespace tavo::bench {
namespace {

constexpr int kListLines = 100000;

// A mix as a real list has it: mostly correct lines, some mistakes of each kind.
constexpr std::array<const char*, 10> kLines = {
    "D1?0?int",          "T1?0?uint64(swap8)", "N5?10?string-16", "D1?0?int(swap2, neg)",
    "W1?0?unsignedByte", "# a comment line",   "d1?0?int",        "D1?0?Int",
    "D1?09?int",         "T1?0?uint64(bcd)",
};

std::string WriteList() {
    std::string path = (std::string(std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp")) +
                       "/tavo-check-bench-" + std::to_string(::getpid()) + ".txt";
    std::ofstream list(path, std::ios::binary);
    for (int line = 0; line < kListLines; ++line) {
        list << kLines[static_cast<std::size_t>(line) % kLines.size()] << '\n';
    }
    return path;
}

// The exit status of tavo-host check on `path` with `option` (may be empty), or -1.
int RunCheck(const std::string& path, const std::string& option) {
    std::string program = TAVO_HOST_PATH;
    std::string command = "check";
    std::string file = path;
    std::string extra = option;
    char* argv[] = {program.data(), command.data(), extra.empty() ? file.data() : extra.data(),
                    extra.empty() ? nullptr : file.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (started != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

void CheckList(benchmark::State& state, const char* option) {
    const std::string path = WriteList();
    for (auto _ : state) {
        // The list holds errors on purpose: status 1 is the expected result.
        if (RunCheck(path, option) != 1) {
            state.SkipWithError("tavo-host check did not run through");
            break;
        }
    }
    std::remove(path.c_str());
    state.counters["lines"] = kListLines;
}

BENCHMARK_CAPTURE(CheckList, text, "")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(CheckList, json, "--json")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace tavo::bench
