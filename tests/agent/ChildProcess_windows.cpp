// Programs started with CreateProcess: standard output and error through
// pipes, the environment as a block built from this process's own with the
// changes applied, standard input the null device.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <random>
#include <stdexcept>
#include <thread>

#include "ChildProcess.hpp"

namespace certkeep::testing {
namespace {

// One argument quoted the way the C runtime splits a command line.
std::string quoted(const std::string& arg) {
    // A plain argument passes unquoted; an empty one needs quotes so it still counts as an
    // argument.
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (const char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count as escapes only before a quote: there they are doubled plus one, so
        // a\"b becomes "a\\\"b"; elsewhere they stay as they are.
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    return out + '"';
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Names compare without case on Windows.
std::string environmentBlock(const std::map<std::string, std::optional<std::string>>& changes) {
    // Keying by upper-case name makes a change to "Path" replace "PATH" instead of adding a second
    // entry, and the map keeps the block sorted by name.
    std::map<std::string, std::string> variables;  // upper-case name -> "Name=value"
    char* inherited = GetEnvironmentStringsA();
    for (const char* entry = inherited; *entry != '\0'; entry += std::strlen(entry) + 1) {
        const std::string text(entry);
        // The search starts at index 1 so entries whose name begins with '=' keep that character
        // in their name.
        const auto equals = text.find('=', 1);  // "=C:=C:\..." entries start with '='
        if (equals != std::string::npos) variables[upper(text.substr(0, equals))] = text;
    }
    FreeEnvironmentStringsA(inherited);
    for (const auto& [name, value] : changes) {
        if (value) {
            // A set entry uses the spelling given in the change, not the inherited one.
            variables[upper(name)] = name + "=" + *value;
        } else {
            variables.erase(upper(name));
        }
    }
    std::string block;
    for (const auto& [key, entry] : variables) block.append(entry).push_back('\0');
    // An extra NUL after the last entry's NUL ends the block.
    block.push_back('\0');
    return block;
}

HANDLE inheritable(HANDLE handle) {
    // CreatePipe was given no security attributes, so neither end is inheritable until this call;
    // only the child's end is made inheritable.
    SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    return handle;
}

HANDLE nullInput() {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // Created inheritable so the child can receive it as its standard input.
    return CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
}

// Starts the program with the given standard handles; they are closed here.
PROCESS_INFORMATION start(const std::string& program, const std::vector<std::string>& args,
                          const ProcessOptions& options, HANDLE out, HANDLE err) {
    std::string commandLine = quoted(program);
    for (const auto& arg : args) commandLine += " " + quoted(arg);
    std::string environment = environmentBlock(options.env);
    const std::string workDir = options.workDir.string();
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullInput();
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    // Handle inheritance must be TRUE for the standard handles to reach the child; CreateProcessA
    // may write into the command line, hence the non-const buffer.
    const BOOL started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, environment.data(),
                                        workDir.empty() ? nullptr : workDir.c_str(), &startup, &process);
    // Closing this process's copies of the child's pipe ends lets the reads see end of file once
    // the child exits.
    CloseHandle(startup.hStdInput);
    CloseHandle(out);
    CloseHandle(err);
    if (!started) throw std::runtime_error("CreateProcess " + program + ": error " + std::to_string(GetLastError()));
    CloseHandle(process.hThread);
    return process;
}

// A pipe whose write end the child inherits.
void makePipe(HANDLE& readEnd, HANDLE& writeEnd) {
    if (!CreatePipe(&readEnd, &writeEnd, nullptr, 0)) throw std::runtime_error("CreatePipe");
    inheritable(writeEnd);
}

void drain(HANDLE pipe, std::string& sink) {
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) sink.append(buffer, got);
    CloseHandle(pipe);
}

int exitStatusOf(HANDLE process) {
    WaitForSingleObject(process, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process, &status);
    CloseHandle(process);
    return static_cast<int>(status);
}

HANDLE duplicateForChild(DWORD standardHandle) {
    HANDLE copy = nullptr;
    // Makes an inheritable copy of this process's standard handle; start closes the copy after the
    // child is created.
    DuplicateHandle(GetCurrentProcess(), GetStdHandle(standardHandle), GetCurrentProcess(), &copy, 0, TRUE,
                    DUPLICATE_SAME_ACCESS);
    return copy;
}

}  // namespace

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessOptions& options) {
    HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    makePipe(outRead, outWrite);
    makePipe(errRead, errWrite);
    const PROCESS_INFORMATION process = start(program, args, options, outWrite, errWrite);
    ProcessResult result;
    // Standard error is drained on its own thread while standard output is read here, so a full
    // pipe on either side cannot block the child.
    std::thread errReader(drain, errRead, std::ref(result.err));
    drain(outRead, result.out);
    errReader.join();
    result.exitStatus = exitStatusOf(process.hProcess);
    return result;
}

BackgroundProcess::BackgroundProcess(const std::string& program, const std::vector<std::string>& args,
                                     const ProcessOptions& options) {
    // By default the child's standard error is this process's own; a requested errFile replaces
    // that duplicate.
    HANDLE err = duplicateForChild(STD_ERROR_HANDLE);
    if (!options.errFile.empty()) {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        CloseHandle(err);
        err = CreateFileA(options.errFile.string().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                          &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (err == INVALID_HANDLE_VALUE) throw std::runtime_error("open " + options.errFile.string());
    }
    // Standard output is always shared with this process.
    const PROCESS_INFORMATION process = start(program, args, options, duplicateForChild(STD_OUTPUT_HANDLE), err);
    process_ = process.hProcess;
    pid_ = process.dwProcessId;
}

int BackgroundProcess::waitForExit() {
    if (process_ == nullptr) return -1;
    const int status = exitStatusOf(process_);
    process_ = nullptr;
    return status;
}

BackgroundProcess::~BackgroundProcess() {
    if (process_ == nullptr) return;
    // Ended with exit code 1, then waited on so the handle is closed only after the process is
    // gone.
    TerminateProcess(process_, 1);
    exitStatusOf(process_);
}

// A zero-length wait that times out means the process is still running; nothing is reaped here, so
// repeated calls agree.
bool BackgroundProcess::running() { return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

TempDir::TempDir() {
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // create_directory returns false when the name already exists, so a collision tries a new
        // random name, up to 100 times.
        path_ = std::filesystem::temp_directory_path() / ("certkeep-test-" + std::to_string(seed()));
        if (std::filesystem::create_directory(path_)) return;
    }
    throw std::runtime_error("no fresh temporary directory");
}

}  // namespace certkeep::testing
