#include "platform/x11/XFullscreen.h"

// Windows has no X window manager to ask: the caller switches by re-creating the window.
namespace df {

bool setXFullscreen(sf::WindowHandle /*window*/, bool /*fullscreen*/) { return false; }

}  // namespace df
