#include <windows.h>

#include "platform/ProcessLife.hpp"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/Handle_windows.hpp"

namespace certkeep::platform {

void useByteExactStandardStreams() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

Expected<LockResult> lockForProcessLife(const std::filesystem::path& path) {
    // No sharing: every other open of the file fails while this handle lives.
    // The handle is not inheritable, so the programs the agent starts do not keep it.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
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
