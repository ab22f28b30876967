#include "platform/StopSignals.h"

#include <csignal>
#include <windows.h>

namespace df {

namespace {

// The console events, numbered as the POSIX signals of the same meaning, so that exit statuses
// (128 + signal) agree on both systems.
constexpr int CONSOLE_HANGUP = 1;

BOOL WINAPI onConsoleEvent(DWORD event) {
    int signal = 0;
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            signal = SIGINT;
            break;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            signal = CONSOLE_HANGUP;
            break;
        default:
            return FALSE;
    }
    if (recordStopRequest(signal)) {
        return FALSE;  // a second request: the default handler ends the process
    }
    if (signal == CONSOLE_HANGUP) {
        // The system ends the process as soon as this returns: give the loop its grace period
        // to shut down. The process exits, and this thread with it, when the shut-down is done.
        Sleep(5000);
    }
    return TRUE;
}

bool g_installed = false;

}  // namespace

void installStopSignals() {
    clearStopRequest();
    if (!g_installed) {
        g_installed = SetConsoleCtrlHandler(onConsoleEvent, TRUE) != 0;
    }
}

void restoreStopSignals() {
    if (g_installed) {
        SetConsoleCtrlHandler(onConsoleEvent, FALSE);
        g_installed = false;
    }
}

const char* stopSignalName(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case CONSOLE_HANGUP:
            return "the console's close event";
        default:
            return "a signal";
    }
}

}  // namespace df
