#include "platform/StopSignals.h"

#include <array>
#include <atomic>
#include <csignal>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace df {

namespace {

// The handler touches nothing but this: a lock-free atomic is safe to write from a signal
// handler, and from the console handler's own thread on Windows.
std::atomic<int> g_stop_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

/// Records the first request; true when there was one already.
bool recordRequest(int signal) {
    int expected = 0;
    return !g_stop_signal.compare_exchange_strong(expected, signal);
}

}  // namespace

#if defined(_WIN32)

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
    if (recordRequest(signal)) {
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
    g_stop_signal.store(0);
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

#else

extern "C" {
// A plain C function: what sigaction expects of a handler.
static void dfOnStopSignal(int signal) {
    if (df::recordRequest(signal)) {
        // A second request while the first is acted on: end now, by the signal's default action.
        // The signal is blocked while its handler runs, so it arrives just after the return.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(signal, &fallback, nullptr);
        raise(signal);
    }
}
}

namespace {

constexpr std::array<int, 3> STOP_SIGNALS{SIGTERM, SIGINT, SIGHUP};

/// The dispositions replaced by installStopSignals, restored by restoreStopSignals.
struct Previous {
    bool installed = false;
    std::array<struct sigaction, STOP_SIGNALS.size()> stops{};
    struct sigaction pipe {};
    struct sigaction file_size {};
};
Previous g_previous;

}  // namespace

void installStopSignals() {
    g_stop_signal.store(0);
    if (g_previous.installed) {
        return;
    }
    struct sigaction request {};
    request.sa_handler = dfOnStopSignal;
    sigemptyset(&request.sa_mask);
    // Restarted, so that a read or write under way in a library is not cut short by the request.
    request.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < STOP_SIGNALS.size(); ++i) {
        sigaction(STOP_SIGNALS[i], nullptr, &g_previous.stops[i]);
        // A signal ignored by whoever started the game stays ignored: nohup ignores SIGHUP, and
        // a shell ignores SIGINT for the jobs it starts in the background.
        if (g_previous.stops[i].sa_handler != SIG_IGN) {
            sigaction(STOP_SIGNALS[i], &request, nullptr);
        }
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &g_previous.pipe);
    // Likewise a file grown past the size limit fails its write, as on a full disk.
    sigaction(SIGXFSZ, &ignore, &g_previous.file_size);
    g_previous.installed = true;
}

void restoreStopSignals() {
    if (!g_previous.installed) {
        return;
    }
    for (std::size_t i = 0; i < STOP_SIGNALS.size(); ++i) {
        sigaction(STOP_SIGNALS[i], &g_previous.stops[i], nullptr);
    }
    sigaction(SIGPIPE, &g_previous.pipe, nullptr);
    sigaction(SIGXFSZ, &g_previous.file_size, nullptr);
    g_previous.installed = false;
}

#endif

int stopSignal() { return g_stop_signal.load(); }

const char* stopSignalName(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
#if defined(_WIN32)
        case 1:
            return "the console's close event";
#else
        case SIGHUP:
            return "SIGHUP";
#endif
        default:
            return "a signal";
    }
}

}  // namespace df
