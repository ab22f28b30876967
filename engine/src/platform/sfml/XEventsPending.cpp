#include "platform/sfml/XEventsPending.h"

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace df {

#if defined(__linux__)

namespace {

/// libGL and libX11 are loaded with SFML's window module; looked up in the process, so no X or
/// GL library is on the engine's link line.
struct XCalls {
    using CurrentDisplay = void* (*)();
    using Pending = int (*)(void*);
    CurrentDisplay current_display = nullptr;
    Pending pending = nullptr;

    XCalls()
        : current_display(
              reinterpret_cast<CurrentDisplay>(dlsym(RTLD_DEFAULT, "glXGetCurrentDisplay"))),
          pending(reinterpret_cast<Pending>(dlsym(RTLD_DEFAULT, "XPending"))) {}
};

}  // namespace

bool windowEventsMayBePending() {
    static const XCalls calls;
    if (calls.current_display == nullptr || calls.pending == nullptr) {
        return true;
    }
    void* display = calls.current_display();
    // XPending reads what the server has sent into the connection's queue, where SFML's next
    // poll finds it; it removes nothing.
    return display == nullptr || calls.pending(display) > 0;
}

#else

bool windowEventsMayBePending() { return true; }

#endif

}  // namespace df
