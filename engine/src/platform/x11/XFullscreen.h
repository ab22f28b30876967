#pragma once

#include <SFML/Window/WindowHandle.hpp>

namespace df {

/// Tells the window manager, where one runs, that the X window is to cover the whole monitor
/// without a frame (fullscreen) or to be an ordinary framed window again. The caller sets the
/// window's position and size too: without a window manager (Xvfb) nothing else moves it.
///
/// Switching the same window in place, rather than destroying it and opening another, keeps
/// every key event the server has queued for it and leaves no moment without a window under
/// the pointer, where keys would go to the root window and be lost.
///
/// False where there is no X server to ask (not Linux, no libX11, no connection): the caller
/// switches by re-creating the window.
bool setXFullscreen(sf::WindowHandle window, bool fullscreen);

}  // namespace df
