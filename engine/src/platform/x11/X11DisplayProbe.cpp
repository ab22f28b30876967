/*
 * Checks that an X display can be reached before a window is made, and reads refresh rate and
 * monitor layout from it. reach() loads libX11, installs the error handlers and opens a connection
 * of the probe's own, which the destructor closes. refreshRate() and monitors() work over that
 * connection, loading libXrandr for the length of each call, and give 0 or an empty list without
 * it. Library functions are found by name with dlsym, and a missing one ends the query rather than
 * the program.
 */
#include "platform/sfml/DisplayProbe.h"
#include "platform/x11/XErrors.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <thread>

namespace df {

// The connection goes first: m_close_display points into libX11, which dlclose may unmap.
DisplayProbe::~DisplayProbe() {
    if (m_connection != nullptr) {
        m_close_display(m_connection);
    }
    if (m_x11 != nullptr) {
        dlclose(m_x11);
    }
}

// False only when DISPLAY is unset or empty, or the server refuses each attempt. True does not
// promise a connection: without a usable libX11 the answer is left open and m_connection stays
// null, which the queries below check for.
bool DisplayProbe::reach(std::string& error) {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        error = "no display: DISPLAY is not set";
        return false;
    }
    m_x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (m_x11 == nullptr) {
        return true;  // cannot look further; SFML will try
    }
    using OpenDisplay = void* (*)(const char*);
    // Before any connection: SFML's own is the one whose loss the handlers report.
    installXErrorHandlers(m_x11);
    auto* open_display = reinterpret_cast<OpenDisplay>(dlsym(m_x11, "XOpenDisplay"));
    m_close_display = reinterpret_cast<CloseDisplay>(dlsym(m_x11, "XCloseDisplay"));
    if (open_display == nullptr || m_close_display == nullptr) {
        return true;
    }
    // A resetting server drops a new connection, sometimes before Xlib has written its
    // greeting, and that write would kill the process with SIGPIPE: ignore it meanwhile.
    // The server is back within milliseconds, so try again a little later.
    struct sigaction ignore {};
    // The previous action is saved and put back after the attempts, since a signal's disposition
    // belongs to the whole process.
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    // At most three attempts with 50 ms before the second and third, so a dead server costs about
    // 100 ms of sleeping plus the attempts themselves.
    for (int attempt = 0; attempt < 3 && m_connection == nullptr; ++attempt) {
        if (attempt > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        m_connection = open_display(name);
    }
    sigaction(SIGPIPE, &previous, nullptr);
    if (m_connection == nullptr) {
        error = std::string("no display: cannot connect to X display \"") + name + "\"";
        return false;
    }
    return true;
}

// The rate in whole hertz, or 0 when it cannot be learned.
int DisplayProbe::refreshRate() const {
    if (m_connection == nullptr) {
        return 0;
    }
    // libXrandr is loaded with SFML's window module too. Its screen-configuration calls take and
    // give opaque pointers only, so no X header is needed.
    void* xrandr = dlopen("libXrandr.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (xrandr == nullptr) {
        return 0;
    }
    using RootWindow = unsigned long (*)(void*);
    using GetScreenInfo = void* (*)(void*, unsigned long);
    using CurrentRate = short (*)(void*);
    using FreeInfo = void (*)(void*);
    // A live connection implies that reach() loaded libX11, so m_x11 is not null here.
    auto* root_window = reinterpret_cast<RootWindow>(dlsym(m_x11, "XDefaultRootWindow"));
    auto* get_info = reinterpret_cast<GetScreenInfo>(dlsym(xrandr, "XRRGetScreenInfo"));
    auto* current_rate = reinterpret_cast<CurrentRate>(dlsym(xrandr, "XRRConfigCurrentRate"));
    auto* free_info = reinterpret_cast<FreeInfo>(dlsym(xrandr, "XRRFreeScreenConfigInfo"));
    int rate = 0;
    if (root_window != nullptr && get_info != nullptr && current_rate != nullptr &&
        free_info != nullptr) {
        void* info = get_info(m_connection, root_window(m_connection));
        if (info != nullptr) {
            rate = current_rate(info);
            // The configuration was allocated by libXrandr and is released by its own function,
            // after the rate has been read.
            free_info(info);
        }
    }
    dlclose(xrandr);
    return rate > 0 ? rate : 0;
}

namespace {

// XRandR's screen resources, CRTCs and modes as libXrandr lays them out (X11/extensions/Xrandr.h);
// spelled out so that no X header is needed. XIDs and times are unsigned longs on the client.
struct XrrModeInfo {
    // Field order and types must stay exactly as they are: the library fills this memory, and a
    // changed member would shift those after it.
    unsigned long id;
    unsigned int width;
    unsigned int height;
    // In hertz. Divided by h_total × v_total, which count the blanking too, it gives the refresh
    // rate: 148500000 / (2200 × 1125) = 60.
    unsigned long dot_clock;
    unsigned int h_sync_start;
    unsigned int h_sync_end;
    unsigned int h_total;
    unsigned int h_skew;
    unsigned int v_sync_start;
    unsigned int v_sync_end;
    unsigned int v_total;
    char* name;
    unsigned int name_length;
    unsigned long mode_flags;
};

struct XrrScreenResources {
    unsigned long timestamp;
    unsigned long config_timestamp;
    // The length of the crtcs array; noutput and nmode likewise count the arrays that follow them.
    int ncrtc;
    unsigned long* crtcs;
    int noutput;
    unsigned long* outputs;
    int nmode;
    XrrModeInfo* modes;
};

struct XrrCrtcInfo {
    unsigned long timestamp;
    int x;
    int y;
    unsigned int width;
    unsigned int height;
    // The id of an entry in the resources' modes, or 0 when the CRTC is switched off.
    unsigned long mode;
    unsigned short rotation;
    int noutput;
    unsigned long* outputs;
    unsigned short rotations;
    int npossible;
    unsigned long* possible;
};

// Bits of XrrModeInfo's mode_flags; both change how many scan lines make up a refresh, so they are
// passed on with the timings.
constexpr unsigned long RR_INTERLACE = 0x10;
constexpr unsigned long RR_DOUBLE_SCAN = 0x20;

}  // namespace

// One entry for each CRTC that is showing a mode, with its place on the screen and the raw
// timings, from which a more exact rate than refreshRate()'s whole number can be worked out.
std::vector<MonitorMode> DisplayProbe::monitors() const {
    std::vector<MonitorMode> found;
    if (m_connection == nullptr) {
        return found;
    }
    void* xrandr = dlopen("libXrandr.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (xrandr == nullptr) {
        return found;
    }
    using RootWindow = unsigned long (*)(void*);
    using GetResources = XrrScreenResources* (*)(void*, unsigned long);
    using FreeResources = void (*)(XrrScreenResources*);
    using GetCrtcInfo = XrrCrtcInfo* (*)(void*, XrrScreenResources*, unsigned long);
    using FreeCrtcInfo = void (*)(XrrCrtcInfo*);
    auto* root_window = reinterpret_cast<RootWindow>(dlsym(m_x11, "XDefaultRootWindow"));
    // The Current variant returns what the server already knows; XRRGetScreenResources may probe
    // the outputs again, which can be slow.
    auto* get_resources =
        reinterpret_cast<GetResources>(dlsym(xrandr, "XRRGetScreenResourcesCurrent"));
    auto* free_resources = reinterpret_cast<FreeResources>(dlsym(xrandr, "XRRFreeScreenResources"));
    auto* get_crtc = reinterpret_cast<GetCrtcInfo>(dlsym(xrandr, "XRRGetCrtcInfo"));
    auto* free_crtc = reinterpret_cast<FreeCrtcInfo>(dlsym(xrandr, "XRRFreeCrtcInfo"));
    // One missing function leaves resources null, which skips both the loop and the release below.
    XrrScreenResources* resources = root_window != nullptr && get_resources != nullptr &&
                                            free_resources != nullptr && get_crtc != nullptr &&
                                            free_crtc != nullptr
                                        ? get_resources(m_connection, root_window(m_connection))
                                        : nullptr;
    for (int c = 0; resources != nullptr && c < resources->ncrtc; ++c) {
        XrrCrtcInfo* crtc = get_crtc(m_connection, resources, resources->crtcs[c]);
        if (crtc == nullptr) {
            continue;
        }
        // A switched-off CRTC has mode 0: the search is skipped, but the CRTC's record is still
        // freed below.
        for (int m = 0; crtc->mode != 0 && m < resources->nmode; ++m) {
            const XrrModeInfo& mode = resources->modes[m];
            if (mode.id == crtc->mode) {
                // Numbers are copied out, so the entry stays valid once the CRTC and the resources
                // are freed.
                found.push_back({crtc->x, crtc->y, crtc->width, crtc->height, mode.dot_clock,
                                 mode.h_total, mode.v_total, (mode.mode_flags & RR_INTERLACE) != 0,
                                 (mode.mode_flags & RR_DOUBLE_SCAN) != 0});
                break;
            }
        }
        free_crtc(crtc);
    }
    if (resources != nullptr) {
        free_resources(resources);
    }
    dlclose(xrandr);
    return found;
}

void watchWindow(sf::WindowHandle window) { watchXWindow(static_cast<unsigned long>(window)); }

}  // namespace df
