#include "platform/x11/XFullscreen.h"

// The X window manager's fullscreen state (platform/windows/ has the stub for Windows).

#include <array>
#include <dlfcn.h>

namespace df {

namespace {

/// Xlib's XClientMessageEvent inside its XEvent union, as the ABI lays them out; spelled out so
/// that the engine builds without the X headers.
struct XClientMessage {
    int type;
    unsigned long serial;
    int send_event;
    void* display;
    unsigned long window;
    unsigned long message_type;
    int format;
    std::array<long, 5> data;
};
union XEventBuffer {
    XClientMessage client;
    std::array<long, 24> pad;
};

constexpr int CLIENT_MESSAGE = 33;
constexpr long SUBSTRUCTURE_NOTIFY = 1L << 19;
constexpr long SUBSTRUCTURE_REDIRECT = 1L << 20;
constexpr int PROP_MODE_REPLACE = 0;
constexpr long NET_WM_STATE_REMOVE = 0;
constexpr long NET_WM_STATE_ADD = 1;
constexpr long SOURCE_APPLICATION = 1;
// Motif window manager hints: which fields count, then functions, decorations, input mode,
// status. Only the decorations are set: none in fullscreen, all in the window.
constexpr long MWM_HINTS_DECORATIONS = 1L << 1;
constexpr long MWM_DECOR_ALL = 1;

using OpenDisplay = void* (*)(const char*);
using CloseDisplay = int (*)(void*);
using InternAtom = unsigned long (*)(void*, const char*, int);
using DefaultRoot = unsigned long (*)(void*);
using SendEvent = int (*)(void*, unsigned long, int, long, XEventBuffer*);
using ChangeProperty = int (*)(void*, unsigned long, unsigned long, unsigned long, int, int,
                               const unsigned char*, int);
using Flush = int (*)(void*);

/// libX11 as this needs it; SFML's window module has it loaded already, so dlopen only takes
/// another reference.
class X11 {
public:
    X11() : m_library(dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL)) {
        if (m_library == nullptr) {
            return;
        }
        open = reinterpret_cast<OpenDisplay>(dlsym(m_library, "XOpenDisplay"));
        close = reinterpret_cast<CloseDisplay>(dlsym(m_library, "XCloseDisplay"));
        intern = reinterpret_cast<InternAtom>(dlsym(m_library, "XInternAtom"));
        root = reinterpret_cast<DefaultRoot>(dlsym(m_library, "XDefaultRootWindow"));
        send = reinterpret_cast<SendEvent>(dlsym(m_library, "XSendEvent"));
        change = reinterpret_cast<ChangeProperty>(dlsym(m_library, "XChangeProperty"));
        flush = reinterpret_cast<Flush>(dlsym(m_library, "XFlush"));
    }
    ~X11() {
        if (m_library != nullptr) {
            dlclose(m_library);
        }
    }
    X11(const X11&) = delete;
    X11& operator=(const X11&) = delete;
    X11(X11&&) = delete;
    X11& operator=(X11&&) = delete;

    [[nodiscard]] bool complete() const {
        return open != nullptr && close != nullptr && intern != nullptr && root != nullptr &&
               send != nullptr && change != nullptr && flush != nullptr;
    }

    OpenDisplay open = nullptr;
    CloseDisplay close = nullptr;
    InternAtom intern = nullptr;
    DefaultRoot root = nullptr;
    SendEvent send = nullptr;
    ChangeProperty change = nullptr;
    Flush flush = nullptr;

private:
    void* m_library;
};

}  // namespace

bool setXFullscreen(sf::WindowHandle window, bool fullscreen) {
    const X11 x;
    if (window == 0 || !x.complete()) {
        return false;
    }
    // A connection of its own: SFML's is not reachable from here, and the window is the
    // server's, whichever client names it.
    void* display = x.open(nullptr);
    if (display == nullptr) {
        return false;
    }
    const unsigned long motif = x.intern(display, "_MOTIF_WM_HINTS", 0);
    const std::array<long, 5> hints{MWM_HINTS_DECORATIONS, 0, fullscreen ? 0 : MWM_DECOR_ALL, 0, 0};
    x.change(display, window, motif, motif, 32, PROP_MODE_REPLACE,
             reinterpret_cast<const unsigned char*>(hints.data()), static_cast<int>(hints.size()));
    // The window manager's way (EWMH): ask the root window; without a manager nobody listens.
    XEventBuffer event{};
    event.client.type = CLIENT_MESSAGE;
    event.client.send_event = 1;
    event.client.display = display;
    event.client.window = window;
    event.client.message_type = x.intern(display, "_NET_WM_STATE", 0);
    event.client.format = 32;
    event.client.data = {fullscreen ? NET_WM_STATE_ADD : NET_WM_STATE_REMOVE,
                         static_cast<long>(x.intern(display, "_NET_WM_STATE_FULLSCREEN", 0)), 0,
                         SOURCE_APPLICATION, 0};
    x.send(display, x.root(display), 0, SUBSTRUCTURE_NOTIFY | SUBSTRUCTURE_REDIRECT, &event);
    x.flush(display);
    x.close(display);
    return true;
}

}  // namespace df
