#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "Format.hpp"
#include "platform/Handle_windows.hpp"
#include "platform/Process.hpp"

namespace certkeep::platform {
namespace {

void closeQuietly(HANDLE& handle) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    handle = nullptr;
}

struct PipeEnds {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
};

// Neither end is inheritable; the child's end is made so just for the start.
Expected<PipeEnds> makePipe() {
    PipeEnds ends;
    if (!CreatePipe(&ends.read, &ends.write, nullptr, 0)) return windowsError("pipe", "", GetLastError());
    return ends;
}

// Quoting that the C runtime's argument parser undoes: backslashes are
// literal except before a double quote.
void appendQuoted(std::string& commandLine, const std::string& arg) {
    if (!commandLine.empty()) commandLine += ' ';
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) {
        commandLine += arg;
        return;
    }
    commandLine += '"';
    for (std::size_t i = 0;; ++i) {
        std::size_t backslashes = 0;
        while (i < arg.size() && arg[i] == '\\') {
            ++backslashes;
            ++i;
        }
        if (i == arg.size()) {
            commandLine.append(backslashes * 2, '\\');
            break;
        }
        if (arg[i] == '"') {
            commandLine.append(backslashes * 2 + 1, '\\');
        } else {
            commandLine.append(backslashes, '\\');
        }
        commandLine += arg[i];
    }
    commandLine += '"';
}

}  // namespace

struct OutputPipe::Handle {
    HANDLE pipe = nullptr;
};

OutputPipe::OutputPipe(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}

OutputPipe::~OutputPipe() { closeQuietly(handle_->pipe); }

std::size_t OutputPipe::read(char* buffer, std::size_t size) {
    DWORD got = 0;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 20));
    if (!ReadFile(handle_->pipe, buffer, chunk, &got, nullptr)) return 0;  // broken pipe: the end
    return got;
}

struct Process::State {
    std::mutex lock;
    HANDLE childStdout = nullptr;
    HANDLE childStderr = nullptr;
    std::optional<std::string> input;
    std::thread inputWriter;
    HANDLE process = nullptr;
    bool ended = false;
    bool endWithAgent = false;
    bool keepTree = false;
    // Holds a child tied to the agent and everything it starts; closing the
    // last handle, as the system does when the agent ends, kills them all.
    HANDLE job = nullptr;
};

Process::Process(std::string program, std::vector<std::string> args)
    : program_(std::move(program)), args_(std::move(args)), state_(std::make_unique<State>()) {}

Process::~Process() {
    closeQuietly(state_->childStdout);
    closeQuietly(state_->childStderr);
    if (state_->inputWriter.joinable()) state_->inputWriter.join();
    closeQuietly(state_->process);
    closeQuietly(state_->job);
}

namespace {

Expected<std::shared_ptr<OutputPipe>> attach(HANDLE& childEnd) {
    auto ends = makePipe();
    if (!ends) return ends.error();
    closeQuietly(childEnd);
    childEnd = ends->write;
    auto handle = std::make_unique<OutputPipe::Handle>();
    handle->pipe = ends->read;
    return std::make_shared<OutputPipe>(std::move(handle));
}

}  // namespace

Expected<std::shared_ptr<OutputPipe>> Process::stdoutPipe() { return attach(state_->childStdout); }
Expected<std::shared_ptr<OutputPipe>> Process::stderrPipe() { return attach(state_->childStderr); }

Expected<std::shared_ptr<OutputPipe>> Process::combinedPipe() {
    auto pipe = attach(state_->childStdout);
    if (!pipe) return pipe;
    closeQuietly(state_->childStderr);
    if (!DuplicateHandle(GetCurrentProcess(), state_->childStdout, GetCurrentProcess(), &state_->childStderr, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
        return windowsError("dup", "", GetLastError());
    }
    return pipe;
}

void Process::setStdin(std::string content) { state_->input = std::move(content); }

// The job object holds the whole tree and dies with the agent; nothing to adopt.
void adoptOrphanedTrees() {}

// No keeper process on Windows.
void rememberCommandLine(int /*argc*/, char** /*argv*/) {}

void Process::endWithAgent() { state_->endWithAgent = true; }

// The job holds the whole tree already; this adds the wait for what the child leaves running.
void Process::endTreeWithAgent() {
    state_->endWithAgent = true;
    state_->keepTree = true;
}

namespace {

Expected<HANDLE> killOnCloseJob() {
    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job == nullptr) return windowsError("job", "", GetLastError());
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        const DWORD code = GetLastError();
        CloseHandle(job);
        return windowsError("job", "", code);
    }
    return job;
}

// The child was created suspended, so that it starts nothing before it is in the job.
MaybeError joinAndResume(HANDLE job, const PROCESS_INFORMATION& created, const std::string& program) {
    if (!AssignProcessToJobObject(job, created.hProcess)) {
        const DWORD code = GetLastError();
        TerminateProcess(created.hProcess, 1);
        return windowsError("fork/exec", program, code);
    }
    ResumeThread(created.hThread);
    return std::nullopt;
}

}  // namespace

namespace {

// The handles a child starts with: the input pipe or the null device, the
// attached pipes or the agent's own output and error.
struct StandardHandles {
    PipeEnds input;  // when the child is fed a text
    HANDLE nul = nullptr;
    HANDLE in = nullptr;
    HANDLE out = nullptr;
    HANDLE err = nullptr;
};

Expected<StandardHandles> standardHandlesFor(Process::State& s) {
    StandardHandles handles;
    if (s.input) {
        auto ends = makePipe();
        if (!ends) return ends.error();
        handles.input = *ends;
    }
    handles.nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    handles.in = handles.input.read != nullptr ? handles.input.read : handles.nul;
    handles.out = s.childStdout != nullptr ? s.childStdout : GetStdHandle(STD_OUTPUT_HANDLE);
    handles.err = s.childStderr != nullptr ? s.childStderr : GetStdHandle(STD_ERROR_HANDLE);
    return handles;
}

// Marks the standard handles inheritable for one CreateProcess and lists them,
// so that the child inherits them and nothing else; unmarks them when it goes.
class InheritedHandles {
public:
    explicit InheritedHandles(const StandardHandles& handles) {
        // The list must not name a handle twice.
        for (HANDLE handle : {handles.in, handles.out, handles.err}) {
            if (handle == nullptr || handle == INVALID_HANDLE_VALUE) continue;
            if (std::find(handles_.begin(), handles_.end(), handle) == handles_.end()) handles_.push_back(handle);
        }
        for (HANDLE handle : handles_) SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_.resize(size);
        InitializeProcThreadAttributeList(attributes(), 1, 0, &size);
        UpdateProcThreadAttribute(attributes(), 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                  handles_.size() * sizeof(HANDLE), nullptr, nullptr);
    }
    ~InheritedHandles() {
        DeleteProcThreadAttributeList(attributes());
        for (HANDLE handle : handles_) SetHandleInformation(handle, HANDLE_FLAG_INHERIT, 0);
    }
    InheritedHandles(const InheritedHandles&) = delete;
    InheritedHandles& operator=(const InheritedHandles&) = delete;

    LPPROC_THREAD_ATTRIBUTE_LIST attributes() {
        return reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    }

private:
    std::vector<HANDLE> handles_;
    std::vector<char> storage_;
};

std::string commandLineOf(const std::string& program, const std::vector<std::string>& args) {
    std::string commandLine;
    appendQuoted(commandLine, program);
    for (const auto& arg : args) appendQuoted(commandLine, arg);
    return commandLine;
}

// Creates the child with exactly the standard handles; a tied child is
// created suspended, in a console process group of its own, which Ctrl-C does
// not reach.
Expected<PROCESS_INFORMATION> createChild(const std::string& program, const std::vector<std::string>& args,
                                          const StandardHandles& handles, bool tied) {
    InheritedHandles inherited(handles);
    STARTUPINFOEXA startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = handles.in;
    startup.StartupInfo.hStdOutput = handles.out;
    startup.StartupInfo.hStdError = handles.err;
    startup.lpAttributeList = inherited.attributes();
    std::string commandLine = commandLineOf(program, args);
    PROCESS_INFORMATION created{};
    const DWORD flags = EXTENDED_STARTUPINFO_PRESENT | (tied ? CREATE_SUSPENDED | CREATE_NEW_PROCESS_GROUP : 0);
    if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr,
                       &startup.StartupInfo, &created)) {
        return created;
    }
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND) return makeError("exec: %q: executable file not found in %%PATH%%", {program});
    return windowsError("fork/exec", program, code);
}

// Writes the text to the child's input on a thread of its own, then closes it.
std::thread feedInput(HANDLE pipe, std::string content) {
    return std::thread([pipe, content = std::move(content)]() mutable {
        writeAll(pipe, content);  // a child that stops reading ends the feed
        closeQuietly(pipe);
    });
}

}  // namespace

MaybeError Process::start() {
    State& s = *state_;
    if (s.endWithAgent && s.job == nullptr) {
        auto job = killOnCloseJob();
        if (!job) return job.error();
        s.job = *job;
    }
    auto handles = standardHandlesFor(s);
    if (!handles) return handles.error();
    auto created = createChild(program_, args_, *handles, s.endWithAgent);
    // The child has its copies; the agent keeps only the writing end of the input.
    closeQuietly(handles->nul);
    closeQuietly(handles->input.read);
    closeQuietly(s.childStdout);
    closeQuietly(s.childStderr);
    if (!created) {
        closeQuietly(handles->input.write);
        return created.error();
    }
    if (s.endWithAgent) {
        if (auto failure = joinAndResume(s.job, *created, program_)) {
            closeQuietly(handles->input.write);
            CloseHandle(created->hThread);
            CloseHandle(created->hProcess);
            return failure;
        }
    }
    CloseHandle(created->hThread);
    {
        const std::lock_guard<std::mutex> hold(s.lock);
        s.process = created->hProcess;
    }
    if (handles->input.write != nullptr) s.inputWriter = feedInput(handles->input.write, std::move(*s.input));
    return std::nullopt;
}

MaybeError Process::kill() {
    const std::lock_guard<std::mutex> hold(state_->lock);
    if (state_->process == nullptr) return Error("os: process not started");
    if (state_->ended) return std::nullopt;
    // A tied child is killed together with what it started.
    if (state_->job != nullptr && TerminateJobObject(state_->job, 1)) return std::nullopt;
    if (!TerminateProcess(state_->process, 1)) {
        const DWORD code = GetLastError();
        if (WaitForSingleObject(state_->process, 0) == WAIT_OBJECT_0) return std::nullopt;
        return windowsError("kill", program_, code);
    }
    return std::nullopt;
}

namespace {

// Processes of the job still running (the job counts processes, not handles).
DWORD activeProcesses(HANDLE job) {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
    if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting, sizeof accounting, nullptr)) {
        return 0;
    }
    return accounting.ActiveProcesses;
}

constexpr DWORD kTreePollMs = 100;

}  // namespace

MaybeError Process::wait(const std::function<void()>& wentToBackground) {
    State& s = *state_;
    HANDLE process = nullptr;
    {
        const std::lock_guard<std::mutex> hold(s.lock);
        process = s.process;
    }
    if (process == nullptr) return Error("os: process not started");
    if (WaitForSingleObject(process, INFINITE) != WAIT_OBJECT_0) return windowsError("wait", program_, GetLastError());
    DWORD exitCode = 0;
    {
        const std::lock_guard<std::mutex> hold(s.lock);
        s.ended = true;
        if (!GetExitCodeProcess(process, &exitCode)) return windowsError("wait", program_, GetLastError());
    }
    if (s.inputWriter.joinable()) s.inputWriter.join();
    if (s.keepTree && exitCode != 0) {
        TerminateJobObject(s.job, 1);  // a failed program leaves nothing behind
    } else if (s.keepTree && activeProcesses(s.job) > 0) {
        if (wentToBackground) wentToBackground();
        // Until the last process of the job has ended or kill() ended them all.
        while (activeProcesses(s.job) > 0) Sleep(kTreePollMs);
    }
    if (exitCode == 0) return std::nullopt;
    return Error("exit status " + std::to_string(exitCode));
}

}  // namespace certkeep::platform
