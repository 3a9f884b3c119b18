/*
 * Helpers that tests use to set up processes, sockets, stderr and the environment around the code
 * under test. freeLocalPort, acceptsConnections and SilentServer all work on IPv4 loopback
 * addresses built by loopback. eventually polls a condition for a bounded time. StderrCapture and
 * ScopedEnv change process-wide state, stderr and one environment variable, when they are built,
 * and put it back when they are destroyed, so their lifetimes should not overlap with others that
 * change the same state.
 */
#include "process_helpers.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "child_process.hpp"

namespace certkeep::testing {
namespace {

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace

std::filesystem::path writeScript(const std::filesystem::path& path, const std::string& body) {
    writeFile(path, "#!/bin/sh\n" + body);
    // Sets the mode to owner read, write and execute only; without execute the script could not be
    // run as a program.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

// The kernel assigns a port to the socket bound to 0 and getsockname reads it back; once the
// socket is closed, something else can take that port before the caller binds it.
int freeLocalPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

bool acceptsConnections(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(port);
    const bool connected = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(s);
    return connected;
}

// Connections complete in the listening queue; none is ever accepted or answered.
SilentServer::SilentServer() : socket_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address = loopback(0);
    bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // With a backlog of 16, the kernel completes up to that many handshakes without any accept
    // call.
    listen(socket_, 16);
    socklen_t length = sizeof address;
    getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    // Read back after getsockname because binding to port 0 let the kernel choose the port.
    port_ = ntohs(address.sin_port);
}

SilentServer::~SilentServer() { close(socket_); }

// Polls 600 times, 50 ms apart, for about 30 seconds, then checks once more so that a condition
// turning true during the last sleep still counts.
bool eventually(const std::function<bool()>& ready) {
    for (int attempt = 0; attempt < 600; ++attempt) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ready();
}

StderrCapture::StderrCapture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "certkeep-stderr-XXXXXX").string();
    // mkstemp rewrites the XXXXXX in place, so pattern holds the real file name afterwards.
    const int descriptor = mkstemp(pattern.data());
    file_ = pattern;
    // The flush sends already buffered text to the real stderr before descriptor 2 is redirected.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    dup2(descriptor, STDERR_FILENO);
    close(descriptor);
}

StderrCapture::~StderrCapture() {
    stop();
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
}

void StderrCapture::stop() {
    // A saved_ of -1 marks stderr as restored, so the destructor's call after an explicit stop
    // does nothing.
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
}

std::string StderrCapture::text() const { return readFile(file_); }

ScopedEnv::ScopedEnv(std::string name, const char* value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) {
        had_ = true;
        previous_ = old;
    }
    if (value != nullptr) {
        setenv(name_.c_str(), value, 1);
    } else {
        unsetenv(name_.c_str());
    }
}

// Restores the earlier value, or removes a variable that did not exist before.
ScopedEnv::~ScopedEnv() {
    if (had_) {
        setenv(name_.c_str(), previous_.c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

}  // namespace certkeep::testing
