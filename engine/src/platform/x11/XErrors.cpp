#include "platform/x11/XErrors.h"

#include "RunOutcome.h"
#include "df/ExitStatus.h"
#include "df/GameManager.h"
#include "df/LogManager.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace df {

namespace {

/// Xlib's XErrorEvent, as its ABI lays it out. Declared here so that the engine builds without
/// the X headers, as the display probe does.
struct XErrorReport {
    int type;
    void* display;
    unsigned long resource;
    unsigned long serial;
    unsigned char error_code;
    unsigned char request_code;
    unsigned char minor_code;
};

using ErrorHandler = int (*)(void*, XErrorReport*);
using IOErrorHandler = int (*)(void*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);

constexpr unsigned char BAD_WINDOW = 3;
constexpr unsigned char BAD_DRAWABLE = 9;
constexpr unsigned char FIRST_EXTENSION_ERROR = 128;

// The core protocol's error names, by code.
constexpr std::array<const char*, 18> CORE_ERRORS{
    "Success",   "BadRequest", "BadValue",    "BadWindow",   "BadPixmap", "BadAtom",
    "BadCursor", "BadFont",    "BadMatch",    "BadDrawable", "BadAccess", "BadAlloc",
    "BadColor",  "BadGC",      "BadIDChoice", "BadName",     "BadLength", "BadImplementation"};

bool g_installed = false;

// Written by the handlers, which run on the thread that made the failing call; read by the
// game's input each step.
std::atomic<unsigned long> g_window{0};
std::atomic<bool> g_window_destroyed{false};
std::atomic<bool> g_window_reported{false};
std::atomic<bool> g_other_reported{false};
std::atomic<bool> g_connection_lost{false};

std::string errorName(unsigned char code) {
    if (code < CORE_ERRORS.size()) {
        return CORE_ERRORS[code];
    }
    return code >= FIRST_EXTENSION_ERROR ? "extension error " + std::to_string(code)
                                         : "error " + std::to_string(code);
}

std::string describe(const XErrorReport& e) {
    std::array<char, 64> ids{};
    std::snprintf(ids.data(), ids.size(), " on request %u.%u, resource 0x%lx",
                  static_cast<unsigned>(e.request_code), static_cast<unsigned>(e.minor_code),
                  e.resource);
    return errorName(e.error_code) + ids.data();
}

/// Whether the error says the game's window no longer exists.
bool windowIsGone(const XErrorReport& e) {
    const unsigned long window = g_window.load();
    if (window == 0 || e.resource != window) {
        return false;
    }
    return e.error_code == BAD_WINDOW || e.error_code == BAD_DRAWABLE ||
           e.error_code >= FIRST_EXTENSION_ERROR;  // GLX's own BadDrawable, say
}

int onXError(void* /*display*/, XErrorReport* p_error) {
    if (p_error == nullptr) {
        return 0;
    }
    // Xlib forbids calls to it from here; the log is the engine's own.
    if (windowIsGone(*p_error)) {
        g_window_destroyed.store(true);
        if (!g_window_reported.exchange(true)) {
            LM().writeMessage("DISPLAY: the window was destroyed by another client (X error " +
                              describe(*p_error) + "); ending the run as after a close");
        }
        return 0;
    }
    if (!g_other_reported.exchange(true)) {
        LM().writeMessage("DISPLAY: X error " + describe(*p_error) +
                          " ignored (further X errors are not logged)");
    }
    return 0;
}

[[noreturn]] void endAfterLostConnection() {
    // Not exit(): static destructors would take SFML to the server again.
    if (GM().isStarted()) {
        noteDisplayLost();
        LM().writeMessage(
            "DISPLAY: lost the connection to the X server (it went away, or "
            "another client had it drop the game's connection); shutting down");
        // The normal shut-down: the world, the music (an audio capture gets its complete file),
        // the replay's end line, the log's last lines. The window is abandoned, not destroyed.
        GM().shutDown();
        std::fflush(nullptr);
        _exit(runExitStatus());
    }
    if (LM().isStarted()) {
        LM().writeMessage("DISPLAY: lost the connection to the X server while starting");
        GM().shutDown();
        std::fflush(nullptr);
        _exit(EXIT_START_FAILED);
    }
    // After the shut-down (SFML closing its connection at exit): the run itself is complete.
    std::fflush(nullptr);
    _exit(runExitStatus());
}

int onXIOError(void* /*display*/) {
    if (g_connection_lost.exchange(true)) {
        _exit(EXIT_DISPLAY_LOST);  // lost again while shutting down: nothing more can be done
    }
    endAfterLostConnection();
}

}  // namespace

void installXErrorHandlers(void* x11_library) {
    g_window_destroyed.store(false);
    g_window_reported.store(false);
    g_other_reported.store(false);
    g_connection_lost.store(false);
    if (g_installed || x11_library == nullptr) {
        return;
    }
    auto* set_error = reinterpret_cast<SetErrorHandler>(dlsym(x11_library, "XSetErrorHandler"));
    auto* set_io_error =
        reinterpret_cast<SetIOErrorHandler>(dlsym(x11_library, "XSetIOErrorHandler"));
    if (set_error == nullptr || set_io_error == nullptr) {
        return;
    }
    // Never put back: SFML's connection outlives the engine's shut-down (it closes at exit), and
    // the errors of a destroyed window's last requests arrive only then.
    set_error(onXError);
    set_io_error(onXIOError);
    g_installed = true;
}

void watchXWindow(unsigned long window) { g_window.store(window); }

bool takeXWindowDestroyed() { return g_window_destroyed.exchange(false); }

bool xConnectionLost() { return g_connection_lost.load(); }

}  // namespace df
