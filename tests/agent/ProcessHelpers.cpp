#include "ProcessHelpers.hpp"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
// winsock2.h must come before windows.h.
#include <winsock2.h>

#include <io.h>
#include <windows.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <thread>

#include "ChildProcess.hpp"
#include "platform/Environment.hpp"

namespace certkeep::testing {
namespace {

#ifndef O_BINARY
// Because the value is 0, ORing it into the open() flags below leaves those flags unchanged.
#define O_BINARY 0  // POSIX systems never translate line ends
#endif

#ifdef _WIN32
using Socket = SOCKET;
using socklen_t = int;
void closeSocket(Socket s) { closesocket(s); }
// Winsock works only once started in the process.
Socket openSocket() {
    // The function-local static runs WSAStartup only once per process. If startup fails, every
    // later call returns INVALID_SOCKET and never tries again.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started ? socket(AF_INET, SOCK_STREAM, 0) : INVALID_SOCKET;
}
#else
using Socket = int;
void closeSocket(Socket s) { close(s); }
// SOCK_CLOEXEC closes the socket on exec, so programs started by the tests do not inherit it.
Socket openSocket() { return socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }
#endif

// The port is taken in host byte order and converted with htons. Port 0 lets the system choose one
// at bind time.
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
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

// Binds to port 0 and reads the assigned port back with getsockname before closing the socket. For
// example, if the system picks 49152, the function returns 49152. The port is only known to be
// free at that moment.
int freeLocalPort() {
    const Socket s = openSocket();
    sockaddr_in address = loopback(0);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    closeSocket(s);
    return ntohs(address.sin_port);
}

// A successful blocking connect means something listens on the port. A refused connection gives
// false.
bool acceptsConnections(int port) {
    const Socket s = openSocket();
    sockaddr_in address = loopback(port);
    const bool connected = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    closeSocket(s);
    return connected;
}

// Connections complete in the listening queue; none is ever accepted or answered.
SilentServer::SilentServer() {
    const Socket s = openSocket();
    // The socket is kept as a long long so the header needs no platform socket type. The
    // destructor casts it back.
    socket_ = static_cast<long long>(s);
    sockaddr_in address = loopback(0);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // The backlog of 16 lets clients finish connecting without any accept call.
    listen(s, 16);
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
}

SilentServer::~SilentServer() { closeSocket(static_cast<Socket>(socket_)); }

// There are 600 tries 50 ms apart, about 30 seconds plus the time spent in ready(). One last check
// after the final sleep still counts a condition that became true during that sleep.
bool eventually(const std::function<bool()>& ready) {
    for (int attempt = 0; attempt < 600; ++attempt) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ready();
}

StderrCapture::StderrCapture() {
    std::random_device seed;
    int descriptor = -1;
    // Names are random, and O_EXCL never reuses an existing file. After 100 clashes the
    // constructor throws.
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
        file_ = std::filesystem::temp_directory_path() / ("certkeep-stderr-" + std::to_string(seed()));
        descriptor = open(file_.string().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_BINARY, 0600);
    }
    if (descriptor < 0) throw std::runtime_error("no fresh file for standard error");
    // Flushing before the switch sends output that is already buffered to the original stream, not
    // to the file.
    std::fflush(stderr);
    saved_ = dup(fileno(stderr));
    dup2(descriptor, fileno(stderr));
    // The file's own descriptor is no longer needed once the stderr descriptor refers to the same
    // file.
    close(descriptor);
}

StderrCapture::~StderrCapture() {
    stop();
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
}

void StderrCapture::stop() {
    // saved_ is -1 after the first call, so repeated calls and the destructor's call do nothing.
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, fileno(stderr));
    close(saved_);
    saved_ = -1;
}

std::string StderrCapture::text() const { return readFile(file_); }

void setEnv(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
    // The agent reads the system's environment, not the C runtime's copy.
    SetEnvironmentVariableA(name.c_str(), value ? value->c_str() : nullptr);
#else
    if (value) {
        setenv(name.c_str(), value->c_str(), 1);
    } else {
        unsetenv(name.c_str());
    }
#endif
}

ScopedEnv::ScopedEnv(std::string name, const char* value)
    : name_(std::move(name)), previous_(platform::lookupEnv(name_)) {
    setEnv(name_, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
}

// If there was no earlier value (nullopt), this unsets the variable.
ScopedEnv::~ScopedEnv() { setEnv(name_, previous_); }

}  // namespace certkeep::testing
