#include "platform/x11/XEventsPending.h"

#include <dlfcn.h>

namespace df {

namespace {

/// libGL and libX11 are loaded with SFML's window module; looked up in the process, so no X or
/// GL library is on the engine's link line.
struct XCalls {
    using CurrentDisplay = void* (*)();
    using Pending = int (*)(void*);
    CurrentDisplay current_display = nullptr;
    Pending pending = nullptr;
    Pending connection_number = nullptr;

    XCalls()
        : current_display(
              reinterpret_cast<CurrentDisplay>(dlsym(RTLD_DEFAULT, "glXGetCurrentDisplay"))),
          pending(reinterpret_cast<Pending>(dlsym(RTLD_DEFAULT, "XPending"))),
          connection_number(reinterpret_cast<Pending>(dlsym(RTLD_DEFAULT, "XConnectionNumber"))) {}
};

const XCalls& xCalls() {
    static const XCalls calls;
    return calls;
}

}  // namespace

bool windowEventsMayBePending() {
    const XCalls& calls = xCalls();
    if (calls.current_display == nullptr || calls.pending == nullptr) {
        return true;
    }
    void* display = calls.current_display();
    // XPending reads what the server has sent into the connection's queue, where SFML's next
    // poll finds it; it removes nothing.
    return display == nullptr || calls.pending(display) > 0;
}

int windowConnectionHandle() {
    const XCalls& calls = xCalls();
    if (calls.current_display == nullptr || calls.connection_number == nullptr) {
        return -1;
    }
    void* display = calls.current_display();
    return display != nullptr ? calls.connection_number(display) : -1;
}

}  // namespace df
