#pragma once

namespace df {

/// Requests from outside the process to end the run: SIGTERM, SIGINT and SIGHUP (on Windows the
/// console's Ctrl+C, Ctrl+Break and close events). A request only sets a flag, which the game
/// loop reads at the end of each step; the run then shuts down as after a close. A second
/// request while the first is being acted on ends the process at once, as the signal's default
/// action would have. While installed, SIGPIPE and SIGXFSZ are ignored, so that an output whose
/// reader went away, or that outgrew the file size limit, fails its write instead of killing the
/// game.

/// Installs the handlers and clears any earlier request. Idempotent.
void installStopSignals();
/// Puts back the handlers installed before. The request, if any, stays readable.
void restoreStopSignals();
/// The signal that asked the run to end, or 0.
[[nodiscard]] int stopSignal();
/// The signal's name ("SIGTERM"), for the log.
[[nodiscard]] const char* stopSignalName(int signal);

// For the systems' handlers (platform/posix/, platform/windows/), which implement the two above
// them and stopSignalName: safe to call from a signal handler.

/// Records the first request; true when there was one already.
bool recordStopRequest(int signal);
/// Forgets any request.
void clearStopRequest();

}  // namespace df
