#pragma once

#include "platform/sfml/MonitorRate.h"

#include <SFML/Window/WindowHandle.hpp>

#include <string>
#include <vector>

namespace df {

/// A look at the X server before any SFML window object exists. platform/x11/ implements it;
/// on Windows, which has no X server, platform/windows/ has it find nothing wrong and no rate.
///
/// SFML aborts the process when it cannot reach an X server, and it connects as soon as any
/// window object is constructed. So look before touching one: DISPLAY must be set, and the server
/// must accept a connection. libX11 is already loaded by SFML's window module; dlopen only takes
/// another reference to it, which keeps X11 off the link line.
///
/// The look stays connected until SFML has its own connection: an X server left without clients
/// resets (Xvfb does unless started with -noreset) and drops connections that arrive meanwhile,
/// so closing it first could make SFML's connection fail, and SFML abort.
class DisplayProbe {
public:
    DisplayProbe() = default;
    ~DisplayProbe();
    DisplayProbe(const DisplayProbe&) = delete;
    DisplayProbe& operator=(const DisplayProbe&) = delete;
    DisplayProbe(DisplayProbe&&) = delete;
    DisplayProbe& operator=(DisplayProbe&&) = delete;

    /// Connects to the display; false, with the reason in error, when it cannot.
    bool reach(std::string& error);

    /// The refresh rate in Hz of the screen's current mode as XRandR reports it (the primary
    /// monitor's on a multi-monitor screen), or 0 when it does not answer.
    [[nodiscard]] int refreshRate() const;
    /// The monitors XRandR reports (each enabled CRTC with its mode), or none when it does not
    /// answer.
    [[nodiscard]] std::vector<MonitorMode> monitors() const;

private:
    using CloseDisplay = int (*)(void*);
    void* m_x11 = nullptr;
    void* m_connection = nullptr;
    CloseDisplay m_close_display = nullptr;
};

/// Has the X error handlers (XErrors.h) end the run when another client destroys the window,
/// given by SFML's handle; where windows are no X windows, nothing destroys one unseen.
void watchWindow(sf::WindowHandle window);

}  // namespace df
