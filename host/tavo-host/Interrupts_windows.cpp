#include "Interrupts.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <atomic>

namespace tavo::host {

namespace {

std::atomic<bool> interrupted{false};

// Set by the console's control handler, which Windows runs on a thread of
// its own, so that a wait ends at once.
HANDLE InterruptEvent() {
    static const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return event;
}

BOOL WINAPI NoteInterrupt(DWORD kind) {
    if (kind != CTRL_C_EVENT && kind != CTRL_BREAK_EVENT) {
        return FALSE;  // closing the console still ends the program
    }
    interrupted = true;
    SetEvent(InterruptEvent());
    return TRUE;
}

}  // namespace

struct InterruptCatcher::Saved {};
struct InterruptsHeldBack::Saved {};

InterruptCatcher::InterruptCatcher() : saved_(std::make_unique<Saved>()) {
    InterruptEvent();
    SetConsoleCtrlHandler(NoteInterrupt, TRUE);
}

InterruptCatcher::~InterruptCatcher() { SetConsoleCtrlHandler(NoteInterrupt, FALSE); }

bool TakeInterrupt() {
    ResetEvent(InterruptEvent());
    return interrupted.exchange(false);
}

void DiscardInterrupts() { TakeInterrupt(); }

// The handler only raises the flag, which is tested before every wait.
InterruptsHeldBack::InterruptsHeldBack() : saved_(std::make_unique<Saved>()) {}
InterruptsHeldBack::~InterruptsHeldBack() = default;

WaitResult WaitForInput(int /*descriptor*/, std::optional<std::chrono::nanoseconds> timeout,
                        const InterruptsHeldBack& /*held*/) {
    const DWORD milliseconds =
        timeout ? static_cast<DWORD>(std::chrono::ceil<std::chrono::milliseconds>(*timeout).count()) : INFINITE;
    switch (WaitForSingleObject(InterruptEvent(), milliseconds)) {
    case WAIT_OBJECT_0: return WaitResult::Interrupted;
    case WAIT_TIMEOUT: return WaitResult::TimedOut;
    default: return WaitResult::Failed;
    }
}

}  // namespace tavo::host
