#pragma once

namespace df {

/// What a run's process exit status says, for the program's main to return after shutting the
/// game manager down. Several may apply; the first in this order wins: a stop signal, the lost
/// display, incomplete output.
enum ExitStatus : int {
    EXIT_NORMAL = 0,             ///< the game ended itself (quit, window closed, last step)
    EXIT_START_FAILED = 1,       ///< the engine could not start; the log (or stderr) says why
    EXIT_OUTPUT_INCOMPLETE = 2,  ///< a write to the log, frame dump or replay failed
    EXIT_DISPLAY_LOST = 3,       ///< the connection to the display was lost mid-run
    EXIT_SIGNAL_BASE = 128,      ///< + N: signal N asked the run to end, and it shut down
};

/// The exit status of the run that last shut down (or of the one under way).
[[nodiscard]] int runExitStatus();

}  // namespace df
