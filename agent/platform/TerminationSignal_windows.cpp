#include "platform/TerminationSignal.hpp"

#include <windows.h>

namespace certkeep::platform {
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
