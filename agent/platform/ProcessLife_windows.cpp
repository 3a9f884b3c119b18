#include <windows.h>

#include "platform/ProcessLife.hpp"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/Handle_windows.hpp"

namespace certkeep::platform {

namespace {

struct StandardStream {
    DWORD handle;
    FILE* stream;
    const char* mode;
};

}  // namespace

void openMissingStandardStreams() {
    for (const StandardStream& standard :
         {StandardStream{STD_INPUT_HANDLE, stdin, "r"}, StandardStream{STD_OUTPUT_HANDLE, stdout, "w"},
          StandardStream{STD_ERROR_HANDLE, stderr, "w"}}) {
        const HANDLE present = GetStdHandle(standard.handle);
        if (present != nullptr && present != INVALID_HANDLE_VALUE) continue;
        const HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
        if (nul == INVALID_HANDLE_VALUE) continue;
        SetStdHandle(standard.handle, nul);
        // The C runtime's stream had no handle either: it writes to the null device too.
        if (_fileno(standard.stream) < 0) std::freopen("NUL", standard.mode, standard.stream);
    }
}

void useByteExactStandardStreams() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

Expected<LockResult> lockForProcessLife(const std::filesystem::path& path) {
    // No sharing: every other open of the file fails while this handle lives.
    // The handle is not inheritable, so the programs the agent starts do not keep it.
    const auto open = [&] {
        return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    };
    HANDLE file = open();
    // A file that another user left and that this user may not open is
    // replaced when the folder lets this user do so. Nobody can delete a file
    // that a daemon holds open.
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED && DeleteFileW(path.c_str())) {
        file = open();
    }
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code == ERROR_SHARING_VIOLATION) return LockResult::HeldElsewhere;
        return windowsError("open", path.string(), code);
    }
    // The handle stays open, and the file locked, until the process ends.
    return LockResult::Taken;
}

namespace {

HANDLE requestEvent() {
    static const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return event;
}

// Runs on a thread of its own. For close, logoff and shutdown the system ends
// the process when the handler returns, so the handler waits for the agent to
// end by itself after the tunnel has been stopped.
BOOL WINAPI onConsoleEvent(DWORD kind) {
    SetEvent(requestEvent());
    if (kind == CTRL_CLOSE_EVENT || kind == CTRL_LOGOFF_EVENT || kind == CTRL_SHUTDOWN_EVENT) Sleep(INFINITE);
    return TRUE;
}

}  // namespace

void prepareTerminationSignals() {
    requestEvent();
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

void waitForTerminationSignal() { WaitForSingleObject(requestEvent(), INFINITE); }

}  // namespace certkeep::platform
