#include "platform/StopSignals.h"

#include <array>
#include <csignal>

extern "C" {
// A plain C function: what sigaction expects of a handler.
static void dfOnStopSignal(int signal) {
    if (df::recordStopRequest(signal)) {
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

namespace df {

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
    clearStopRequest();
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

const char* stopSignalName(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}

}  // namespace df
