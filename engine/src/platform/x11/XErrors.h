#pragma once

namespace df {

/// The engine's own Xlib error handlers (on Windows, which has no X, these do nothing), in place of
/// Xlib's defaults, which print a line on stderr and exit with status 1 (the status of a failed
/// start-up) without a word in the log.
///
/// - A protocol error saying the game's window or drawable no longer exists (another client
///   destroyed the window) is logged once and ends the run like a close of the window.
/// - Any other protocol error is logged (the first one only) and ignored.
/// - A lost connection (the server went away, or another client had it drop the game) cannot be
///   survived: Xlib exits as soon as its handler returns, so the handler never returns. It logs
///   the loss and runs the engine's shut-down itself (the window is abandoned, not destroyed:
///   destroying it would talk to the lost server), then ends the process with
///   EXIT_DISPLAY_LOST, or EXIT_START_FAILED when the engine had not finished starting.

/// Installs the handlers through libX11, opened by the caller with dlopen, and forgets what an
/// earlier run saw. They stay in force for the life of the process, even after the caller's
/// dlclose (SFML keeps libX11 loaded). Call before any connection whose errors matter is opened.
void installXErrorHandlers(void* x11_library);
/// The window whose destruction by another client ends the run (its X id); 0 for none.
void watchXWindow(unsigned long window);
/// Whether another client destroyed the watched window since the last call; true only once.
[[nodiscard]] bool takeXWindowDestroyed();
/// Whether the connection was lost: nothing may be sent to the server any more.
[[nodiscard]] bool xConnectionLost();

}  // namespace df
