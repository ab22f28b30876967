#pragma once

namespace df {

/// Whether the window's X connection may have events waiting, asked without taking any: about a
/// microsecond, where polling the window through SFML costs some twenty (it scans the joysticks
/// on every poll), which would add up at a poll every 2 ms. The connection is the one the
/// window's GL context, current on this thread, talks through: SFML's one X connection. True
/// where it cannot be asked (not X11, no current context): then the caller polls anyway. On
/// Windows (platform/windows/) it can never be asked.
[[nodiscard]] bool windowEventsMayBePending();

/// The file descriptor of that connection, readable when the server has sent something; -1 where
/// it cannot be known.
[[nodiscard]] int windowConnectionHandle();

}  // namespace df
