#include "platform/sfml/LetterboxWindow.h"

#include "df/LogManager.h"
#include "platform/sfml/DisplayProbe.h"
#include "platform/x11/XErrors.h"
#include "platform/x11/XFullscreen.h"

#include <SFML/Graphics/View.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <algorithm>
#include <optional>

namespace df {

LetterboxWindow::~LetterboxWindow() {
    if (xConnectionLost()) {
        // Destroying the window or the font's textures would send requests to a server that is
        // gone, and Xlib would end the process in the middle of the shut-down. The process ends
        // right after it, so the memory is left as it is.
        (void)m_p_surface.release();
    }
    m_p_surface.reset();
    watchXWindow(0);
}

bool LetterboxWindow::loadFont(const std::string& path, std::string& error) {
    return loadFontFile(m_p_surface->font, m_font_file, path, error);
}

bool LetterboxWindow::open(const Configuration& config, PixelSize size, PixelSize limit) {
    m_picture = size;
    m_limit = limit;
    m_title = sf::String::fromUtf8(config.window_title.begin(), config.window_title.end());
    // Following the display, frames wait for its vertical blank where the driver can; the frame
    // pacer keeps its own deadlines either way. Steps are paced by the engine's clock.
    m_vsync_asked = config.render_rate == Configuration::RENDER_RATE_DISPLAY;
    m_redraw_changes = config.frame_redraw == Configuration::FrameRedraw::CHANGED;
    if (!create(config.fullscreen)) {
        return false;
    }
    if (m_partial) {
        LM().writeLog("DISPLAY: frames redraw only where they changed (frame_redraw = changed)");
    } else {
        LM().writeLog("DISPLAY: frames are drawn whole (%s)",
                      !m_redraw_changes             ? "frame_redraw = full"
                      : m_p_sub_buffer->available() ? "vertical sync needs whole swaps"
                                                    : "the driver cannot show part of a frame");
    }
    return true;
}

bool LetterboxWindow::create(bool fullscreen) {
    sf::RenderWindow& window = m_p_surface->window;
    // Fullscreen is a borderless window over the whole desktop rather than a video mode change,
    // so switching is quick and the other monitors and windows are left alone.
    if (fullscreen) {
        window.create(sf::VideoMode::getDesktopMode(), m_title, sf::Style::None);
    } else {
        window.create(sf::VideoMode(m_picture.width, m_picture.height), m_title,
                      sf::Style::Default);
    }
    // Without a display (wine with no X server, a Windows session without a desktop) the window
    // may exist while its OpenGL context does not; every frame would then fail.
    if (!window.isOpen() || window.getSize().x == 0 || window.getSize().y == 0 ||
        !window.setActive(true)) {
        return false;
    }
    watchWindow(window.getSystemHandle());
    m_fullscreen = fullscreen;
    // SFML centres new windows with a formula that can push them off the screen.
    window.setPosition({0, 0});
    window.setKeyRepeatEnabled(false);
    window.setVerticalSyncEnabled(m_vsync_asked);
    window.setFramerateLimit(0);
    // Frames that wait for the vertical blank must be swapped; elsewhere a frame shows only the
    // part of the back buffer it redrew.
    m_p_sub_buffer = std::make_unique<SubBufferCopy>();
    m_vsync = m_vsync_asked && m_p_sub_buffer->hasSwapControl();
    m_partial = m_redraw_changes && m_p_sub_buffer->available() && !m_vsync;
    // A new window's buffers are made at its size.
    m_width = 0;
    m_height = 0;
    // As after any resize: kept within the desktop's and the driver's limits, then letterboxed.
    resized(window.getSize().x, window.getSize().y);
    m_buffer = {m_width, m_height};
    return true;
}

void LetterboxWindow::toggleFullscreen() {
    const bool was = m_fullscreen;
    if (!switchInPlace(!was)) {
        keepPendingKeys();
        if (!create(!was)) {
            LM().writeLog("DISPLAY: cannot switch to %s; staying as it was",
                          was ? "the window" : "fullscreen");
            (void)create(was);
            return;
        }
    }
    LM().writeLog("DISPLAY: %s (%ux%u pixels)", m_fullscreen ? "fullscreen" : "window", m_width,
                  m_height);
}

bool LetterboxWindow::switchInPlace(bool fullscreen) {
    sf::RenderWindow& window = m_p_surface->window;
    if (!setXFullscreen(window.getSystemHandle(), fullscreen)) {
        return false;
    }
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    const sf::Vector2u size = fullscreen ? sf::Vector2u(desktop.width, desktop.height)
                                         : sf::Vector2u(m_picture.width, m_picture.height);
    window.setPosition({0, 0});
    window.setSize(size);
    m_fullscreen = fullscreen;
    // The resize event follows; the picture is fitted to the new size now, so that the next
    // frame is drawn at it.
    resized(size.x, size.y);
    return true;
}

void LetterboxWindow::keepPendingKeys() {
    // Destroying the window would drop what the server has queued for it. Keys and a close
    // request still count; its size and focus do not describe the window that replaces it.
    sf::Event event{};
    while (m_p_surface->window.pollEvent(event)) {
        if (event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased ||
            event.type == sf::Event::Closed) {
            m_kept_events.push_back(event);
        }
    }
}

bool LetterboxWindow::pollEvent(sf::Event& event) {
    if (!m_kept_events.empty()) {
        event = m_kept_events.front();
        m_kept_events.pop_front();
        return true;
    }
    return m_p_surface->window.pollEvent(event);
}

void LetterboxWindow::resized(unsigned width, unsigned height) {
    const PixelSize cut = clampEachSide({width, height}, m_limit);
    if (cut.width == width && cut.height == height) {
        letterbox(width, height);
        return;
    }
    if (!m_resize_cut_logged) {
        LM().writeLog(
            "DISPLAY: the window was resized to %ux%u, beyond the desktop (at most "
            "%ux%u); it is kept at %ux%u",
            width, height, m_limit.width, m_limit.height, cut.width, cut.height);
        m_resize_cut_logged = true;
    }
    m_p_surface->window.setSize({cut.width, cut.height});
    letterbox(cut.width, cut.height);
}

void LetterboxWindow::letterbox(unsigned width, unsigned height) {
    if (width == 0 || height == 0) {
        return;
    }
    const auto picture_w = static_cast<float>(m_picture.width);
    const auto picture_h = static_cast<float>(m_picture.height);
    const auto window_w = static_cast<float>(width);
    const auto window_h = static_cast<float>(height);
    const float scale = std::min(window_w / picture_w, window_h / picture_h);
    // The share of the window's width and height that the scaled picture covers.
    const float covered_w = picture_w * scale / window_w;
    const float covered_h = picture_h * scale / window_h;
    sf::View view(sf::FloatRect(0.0F, 0.0F, picture_w, picture_h));
    view.setViewport(
        sf::FloatRect((1.0F - covered_w) / 2.0F, (1.0F - covered_h) / 2.0F, covered_w, covered_h));
    m_p_surface->window.setView(view);
    m_viewport = m_p_surface->window.getViewport(view);
    m_size_changed = m_size_changed || (m_width != 0 && (height != m_height || width != m_width));
    m_width = width;
    m_height = height;
}

bool LetterboxWindow::takeSizeChanged() {
    const bool changed = m_size_changed;
    m_size_changed = false;
    return changed;
}

void LetterboxWindow::swap() {
    m_p_surface->window.display();
    m_buffer = {m_width, m_height};
}

int LetterboxWindow::refreshRate(const DisplayProbe& probe, std::string& source) const {
    const sf::RenderWindow& window = m_p_surface->window;
    const sf::Vector2i at = window.getPosition();
    const std::optional<MonitorMode> monitor =
        monitorAt(probe.monitors(), at.x + static_cast<int>(window.getSize().x / 2),
                  at.y + static_cast<int>(window.getSize().y / 2));
    std::string where;
    if (monitor) {
        where = "the " + std::to_string(monitor->width) + "x" + std::to_string(monitor->height) +
                (monitor->x < 0 ? "" : "+") + std::to_string(monitor->x) +
                (monitor->y < 0 ? "" : "+") + std::to_string(monitor->y) +
                " monitor the window is on";
        if (const int rate = refreshRateOf(*monitor); rate > 0) {
            source = "the refresh rate of " + where + ", from XRandR";
            return rate;
        }
    }
    if (const int rate = probe.refreshRate(); rate > 0) {
        source = "the screen's refresh rate from XRandR";
        return rate;
    }
    source = monitor ? "XRandR gives no refresh rate for " + where
                     : std::string("the display's refresh rate is unknown");
    return 0;
}

}  // namespace df
