#pragma once
// Runs programs for the tests: a finished run with its output, or a process
// kept running in the background until the handle goes.

#ifndef _WIN32
#include <sys/types.h>
#endif

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace certkeep::testing {

struct ProcessOptions {
    std::filesystem::path workDir;  // empty: the test's own
    // Changes to the inherited environment; nothing means "unset".
    std::map<std::string, std::optional<std::string>> env;
    // For background processes: standard error into this file (empty: inherited).
    std::filesystem::path errFile{};
};

struct ProcessResult {
    int exitStatus = -1;  // -1 when ended by a signal
    std::string out;
    std::string err;
};

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessOptions& options = {});

class BackgroundProcess {
public:
    BackgroundProcess(const std::string& program, const std::vector<std::string>& args,
                      const ProcessOptions& options = {});
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    bool running();
    // Waits for the end; the exit status, or -1 after a signal.
    int waitForExit();
#ifdef _WIN32
    unsigned long pid() const { return pid_; }

private:
    void* process_ = nullptr;  // its handle
    unsigned long pid_ = 0;
#else
    void sendSignal(int signal);
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
#endif
};

#ifndef _WIN32
// Gone, or ended and waiting to be collected by a parent that is gone too.
bool processGone(pid_t pid);
// The process id a started program wrote into a file, once it has (-1 after the bound).
pid_t pidWrittenTo(const std::filesystem::path& file);
#endif

// A fresh directory under the system's temporary directory, removed with the handle.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

void writeFile(const std::filesystem::path& path, const std::string& content);
std::string readFile(const std::filesystem::path& path);

}  // namespace certkeep::testing
