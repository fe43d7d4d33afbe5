#include <windows.h>

#include "sim/core/StopSignals.h"

namespace Orvane::Sim {
namespace {

// Manual reset: once requested, the stop stays requested.
HANDLE StopEvent() {
    static const HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return event;
}

// Runs on a thread of its own that the console starts.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
            ::SetEvent(StopEvent());
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

StopSignals::StopSignals() {
    StopEvent();
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void StopSignals::Wait() {
    ::WaitForSingleObject(StopEvent(), INFINITE);
}

}  // namespace Orvane::Sim
