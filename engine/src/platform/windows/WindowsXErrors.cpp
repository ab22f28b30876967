#include "platform/x11/XErrors.h"

// Windows has no X server: SFML talks to the system's own windowing, which reports a lost or
// destroyed window as a close.
namespace df {

void installXErrorHandlers(void* /*x11_library*/) {}
void watchXWindow(unsigned long /*window*/) {}
bool takeXWindowDestroyed() { return false; }
bool xConnectionLost() { return false; }

}  // namespace df
