#include "RunOutcome.h"

#include "df/ExitStatus.h"
#include "platform/StopSignals.h"

#include <atomic>

namespace df {

namespace {

// Set from SFML's audio thread (a log write failing there) and from Xlib's error handlers.
std::atomic<bool> g_output_incomplete{false};
std::atomic<bool> g_display_lost{false};

}  // namespace

void resetRunOutcome() {
    g_output_incomplete.store(false);
    g_display_lost.store(false);
}

void noteOutputIncomplete() { g_output_incomplete.store(true); }
void noteDisplayLost() { g_display_lost.store(true); }
bool outputIncomplete() { return g_output_incomplete.load(); }
bool displayLost() { return g_display_lost.load(); }

int runExitStatus() {
    // A signal first: whoever sent it asked for the run to end and expects to see so.
    if (const int signal = stopSignal(); signal != 0) {
        return EXIT_SIGNAL_BASE + signal;
    }
    if (displayLost()) {
        return EXIT_DISPLAY_LOST;
    }
    if (outputIncomplete()) {
        return EXIT_OUTPUT_INCOMPLETE;
    }
    return EXIT_NORMAL;
}

}  // namespace df
