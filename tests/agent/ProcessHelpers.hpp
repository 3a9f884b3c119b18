#pragma once
// Helpers for tests that start real programs: stand-in scripts, free local
// ports and waiting for a condition within a generous bound.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace certkeep::testing {

// Writes an executable shell script.
std::filesystem::path writeScript(const std::filesystem::path& path, const std::string& body);

// A TCP port on 127.0.0.1 that nothing listens on at the moment.
int freeLocalPort();
bool acceptsConnections(int port);

// A TCP listener on 127.0.0.1 that lets clients connect and never says a word.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int port() const { return port_; }

private:
    long long socket_ = -1;  // a descriptor on POSIX systems, a SOCKET on Windows
    int port_ = 0;
};

// Polls until ready() holds; false after the bound (many seconds) has passed.
bool eventually(const std::function<bool()>& ready);

// Standard error of this process goes to a file for the life of the handle,
// so a test can look at what has arrived so far.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string text() const;
    // Gives standard error back; text() still answers.
    void stop();

private:
    std::filesystem::path file_;
    int saved_ = -1;
};

// Sets an environment variable of this process (nothing: unsets it), where
// the agent and the programs it starts see it.
void setEnv(const std::string& name, const std::optional<std::string>& value);

// Sets an environment variable for the life of the handle.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

}  // namespace certkeep::testing
