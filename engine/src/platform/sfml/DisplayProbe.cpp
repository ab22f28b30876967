#include "platform/sfml/DisplayProbe.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#if defined(__linux__)
#include <csignal>
#include <dlfcn.h>
#endif

namespace df {

DisplayProbe::~DisplayProbe() {
#if defined(__linux__)
    if (m_connection != nullptr) {
        m_close_display(m_connection);
    }
    if (m_x11 != nullptr) {
        dlclose(m_x11);
    }
#endif
}

bool DisplayProbe::reach(std::string& error) {
#if defined(__linux__)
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
    auto* open_display = reinterpret_cast<OpenDisplay>(dlsym(m_x11, "XOpenDisplay"));
    m_close_display = reinterpret_cast<CloseDisplay>(dlsym(m_x11, "XCloseDisplay"));
    if (open_display == nullptr || m_close_display == nullptr) {
        return true;
    }
    // A resetting server drops a new connection, sometimes before Xlib has written its
    // greeting, and that write would kill the process with SIGPIPE: ignore it meanwhile.
    // The server is back within milliseconds, so try again a little later.
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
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
#else
    (void)error;
    return true;
#endif
}

}  // namespace df
