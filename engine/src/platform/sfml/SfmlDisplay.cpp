#include "platform/sfml/SfmlDisplay.h"

#include "EngineClock.h"
#include "df/LogManager.h"
#include "platform/InputPump.h"
#include "platform/Platform.h"
#include "platform/SteadyTime.h"
#include "platform/sfml/DisplayProbe.h"
#include "platform/sfml/SolidShapes.h"
#include "platform/x11/XErrors.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/String.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace df {

namespace {

// Glyph bitmaps carry one transparent pixel of padding on each side in the font texture; the quad
// takes it in so that smoothing at the glyph's edge samples transparency, not a neighbour.
constexpr float GLYPH_PADDING = 1.0F;
constexpr char32_t FULL_BLOCK = U'\u2588';

// Glyphs rasterised at start-up, so that a frame seldom adds to the font texture: printable ASCII,
// arrows, box drawing, block elements and geometric shapes.
constexpr std::pair<char32_t, char32_t> PRELOADED_RANGES[] = {
    {U'\x20', U'\x7e'}, {U'\u2190', U'\u2195'}, {U'\u2500', U'\u259f'}, {U'\u25a0', U'\u25ff'}};

// Frames a second when the display's own rate is unknown.
constexpr int DEFAULT_REFRESH_RATE = 60;

GlRect united(const GlRect& a, const GlRect& b) {
    const int left = std::min(a.x, b.x);
    const int bottom = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int top = std::max(a.y + a.height, b.y + b.height);
    return {left, bottom, right - left, top - bottom};
}

sf::Color toSfColor(Color color) {
    switch (color) {
        case BLACK:
            return {0, 0, 0};
        case RED:
            return {230, 70, 70};
        case GREEN:
            return {90, 210, 90};
        case YELLOW:
            return {240, 220, 60};
        case BLUE:
            return {80, 130, 250};
        case MAGENTA:
            return {220, 90, 220};
        case CYAN:
            return {70, 210, 220};
        case WHITE:
        case UNDEFINED_COLOR:
            break;
    }
    return {235, 235, 235};
}

}  // namespace

std::unique_ptr<SfmlDisplay> SfmlDisplay::open(const Configuration& config, std::string& error) {
    DisplayProbe probe;  // connected until the window below has its own connection
    if (!probe.reach(error)) {
        return nullptr;
    }
    auto display = std::make_unique<SfmlDisplay>(PassKey{});
    if (!display->init(config, probe, error)) {
        return nullptr;
    }
    return display;
}

SfmlDisplay::~SfmlDisplay() {
    if (m_p_pacer && m_p_pacer->isPacing()) {
        LM().writeLog("DISPLAY: %s", m_p_pacer->summary().c_str());
    }
    if (m_partial) {
        LM().writeLog("DISPLAY: %llu frames drawn whole, %llu redrawn only where they changed",
                      static_cast<unsigned long long>(m_whole_frames),
                      static_cast<unsigned long long>(m_partial_frames));
    }
    if (xConnectionLost()) {
        // Destroying the window or the font's textures would send requests to a server that is
        // gone, and Xlib would end the process in the middle of the shut-down. The process ends
        // right after it, so the memory is left as it is.
        (void)m_p_surface.release();
    }
    m_p_surface.reset();
    watchXWindow(0);
}

bool SfmlDisplay::init(const Configuration& config, const DisplayProbe& probe, std::string& error) {
    if (config.window_horizontal_pixels <= 0 || config.window_vertical_pixels <= 0 ||
        config.window_horizontal_chars <= 0 || config.window_vertical_chars <= 0) {
        error = "window size and character counts must be positive";
        return false;
    }
    std::string why;
    if (!loadFontFile(m_p_surface->font, m_font_file, config.font_file, why)) {
        error = "cannot load font file \"" + config.font_file + "\": " + why;
        return false;
    }
    // Without a display (wine with no X server, a Windows session without a desktop) there is no
    // OpenGL: every glyph below would fail to reach the font texture, one error line each, and
    // every frame after them.
    if (sf::Texture::getMaximumSize() == 0) {
        error = "no display: cannot create an OpenGL context";
        return false;
    }
    // A window larger than the desktop cannot be seen whole, and under a software driver its
    // drawing costs grow with its pixels until the game stops answering keys.
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    m_limit = windowLimit({desktop.width, desktop.height}, sf::Texture::getMaximumSize());
    const PixelSize wanted{static_cast<uint32_t>(config.window_horizontal_pixels),
                           static_cast<uint32_t>(config.window_vertical_pixels)};
    const PixelSize size = fitKeepingAspect(wanted, m_limit);
    if (size != wanted) {
        LM().writeLog(
            "DISPLAY: a %ux%u window does not fit the desktop (at most %ux%u); it opens "
            "at %ux%u",
            wanted.width, wanted.height, m_limit.width, m_limit.height, size.width, size.height);
    }
    m_width = static_cast<float>(size.width);
    m_height = static_cast<float>(size.height);
    m_cell_w = m_width / static_cast<float>(config.window_horizontal_chars);
    m_cell_h = m_height / static_cast<float>(config.window_vertical_chars);

    // Glyphs are stretched to fill their cell, as in a terminal, so that block and box-drawing
    // characters join up into solid shapes. The font's full block spans its whole line, from
    // ascent to descent: pick the size whose block is as tall as a cell, then scale the advance
    // to the cell's width.
    constexpr unsigned PROBE_SIZE = 64;
    const sf::FloatRect sample = m_p_surface->font.getGlyph(FULL_BLOCK, PROBE_SIZE, false).bounds;
    const float probe_h = sample.height > 0.0F ? sample.height : 1.2F * PROBE_SIZE;
    m_char_size = std::max(
        1U,
        static_cast<unsigned>(std::lround(m_cell_h * static_cast<float>(PROBE_SIZE) / probe_h)));
    const sf::Glyph& block = m_p_surface->font.getGlyph(FULL_BLOCK, m_char_size, false);
    const float advance = block.advance > 0.0F ? block.advance : m_cell_w;
    m_line_top = block.bounds.height > 0.0F ? block.bounds.top : -0.9F * m_cell_h;
    m_scale_x = m_cell_w / advance;
    m_scale_y = block.bounds.height > 0.0F ? m_cell_h / block.bounds.height : 1.0F;

    if (!openWindow(config, error)) {
        return false;
    }
    for (const auto& [first, last] : PRELOADED_RANGES) {
        for (char32_t ch = first; ch <= last; ++ch) {
            (void)quadFor(ch);
        }
    }
    m_texture_size = m_p_surface->font.getTexture(m_char_size).getSize();
    if (m_texture_size.x == 0 || m_texture_size.y == 0) {
        error = "cannot create the font texture (no OpenGL context)";
        return false;
    }
    const std::size_t cells = static_cast<std::size_t>(config.window_horizontal_chars) *
                              static_cast<std::size_t>(config.window_vertical_chars);
    m_still.reserve(cells * 6U);
    m_still_shown.reserve(cells * 6U);
    startPacing(config, probe);
    return true;
}

bool SfmlDisplay::openWindow(const Configuration& config, std::string& error) {
    m_title = sf::String::fromUtf8(config.window_title.begin(), config.window_title.end());
    // Following the display, frames wait for its vertical blank where the driver can; the frame
    // pacer keeps its own deadlines either way. Steps are paced by the engine's clock.
    m_vsync_asked = config.render_rate == Configuration::RENDER_RATE_DISPLAY;
    m_redraw_changes = config.frame_redraw == Configuration::FrameRedraw::CHANGED;
    if (!createWindow(config.fullscreen)) {
        error = "cannot open a window";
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

bool SfmlDisplay::createWindow(bool fullscreen) {
    // Fullscreen is a borderless window over the whole desktop rather than a video mode change,
    // so switching is quick and the other monitors and windows are left alone.
    if (fullscreen) {
        m_p_surface->window.create(sf::VideoMode::getDesktopMode(), m_title, sf::Style::None);
    } else {
        m_p_surface->window.create(
            sf::VideoMode(static_cast<unsigned>(m_width), static_cast<unsigned>(m_height)), m_title,
            sf::Style::Default);
    }
    // Without a display (wine with no X server, a Windows session without a desktop) the window
    // may exist while its OpenGL context does not; every frame would then fail.
    if (!m_p_surface->window.isOpen() || m_p_surface->window.getSize().x == 0 ||
        m_p_surface->window.getSize().y == 0 || !m_p_surface->window.setActive(true)) {
        return false;
    }
    watchWindow(m_p_surface->window.getSystemHandle());
    m_fullscreen = fullscreen;
    // SFML centres new windows with a formula that can push them off the screen.
    m_p_surface->window.setPosition({0, 0});
    m_p_surface->window.setKeyRepeatEnabled(false);
    m_p_surface->window.setVerticalSyncEnabled(m_vsync_asked);
    m_p_surface->window.setFramerateLimit(0);
    // Frames that wait for the vertical blank must be swapped; elsewhere a frame shows only the
    // part of the back buffer it redrew.
    m_p_sub_buffer = std::make_unique<SubBufferCopy>();
    m_vsync = m_vsync_asked && m_p_sub_buffer->hasSwapControl();
    m_partial = m_redraw_changes && m_p_sub_buffer->available() && !m_vsync;
    // A new window's buffers are made at its size.
    m_window_width = 0;
    m_window_height = 0;
    // As after any resize: kept within the desktop's and the driver's limits, then letterboxed.
    windowResized(m_p_surface->window.getSize().x, m_p_surface->window.getSize().y);
    return true;
}

void SfmlDisplay::toggleFullscreen() {
    const bool was = m_fullscreen;
    if (!createWindow(!was)) {
        LM().writeLog("DISPLAY: cannot switch to %s; staying as it was",
                      was ? "the window" : "fullscreen");
        (void)createWindow(was);
        return;
    }
    LM().writeLog("DISPLAY: %s (%ux%u pixels)", m_fullscreen ? "fullscreen" : "window",
                  m_p_surface->window.getSize().x, m_p_surface->window.getSize().y);
}

void SfmlDisplay::startPacing(const Configuration& config, const DisplayProbe& probe) {
    if (config.render_rate == Configuration::RENDER_RATE_STEP) {
        LM().writeLog("DISPLAY: one frame per step (render_rate = step)");
        return;
    }
    int rate = config.render_rate;
    std::string source = "render_rate";
    if (rate == Configuration::RENDER_RATE_DISPLAY) {
        rate = displayRefreshRate(probe, source);
    }
    // With vertical sync, the display's blank sets the frames' times; without, the pacer locks
    // them to the steps where it can.
    // The pacer's waits between frames read the window's input too, so presses are stamped
    // when they come rather than when the next step takes them.
    PacingClock pacing = steadyPacingClock();
    pacing.sleep_until = [](int64_t deadline) {
        sleepUntilPumping(deadline, EngineClock::get().inputPump());
    };
    m_p_pacer = std::make_unique<FramePacer>(static_cast<FrameSink&>(*this), 1000000 / rate,
                                             std::move(pacing), !m_vsync);
    LM().writeLog(
        "DISPLAY: up to %d frames a second between steps (%s)%s", rate, source.c_str(),
        m_vsync_asked && !m_vsync ? "; no vertical sync here: the engine paces them" : "");
}

int SfmlDisplay::displayRefreshRate(const DisplayProbe& probe, std::string& source) const {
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
    return DEFAULT_REFRESH_RATE;
}

void SfmlDisplay::windowResized(unsigned width, unsigned height) {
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

void SfmlDisplay::letterbox(unsigned width, unsigned height) {
    if (width == 0 || height == 0) {
        return;
    }
    const auto window_w = static_cast<float>(width);
    const auto window_h = static_cast<float>(height);
    const float scale = std::min(window_w / m_width, window_h / m_height);
    // The share of the window's width and height that the scaled picture covers.
    const float covered_w = m_width * scale / window_w;
    const float covered_h = m_height * scale / window_h;
    invalidate();
    sf::View view(sf::FloatRect(0.0F, 0.0F, m_width, m_height));
    view.setViewport(
        sf::FloatRect((1.0F - covered_w) / 2.0F, (1.0F - covered_h) / 2.0F, covered_w, covered_h));
    m_p_surface->window.setView(view);
    m_viewport = m_p_surface->window.getViewport(view);
    m_size_changed = m_size_changed || (m_window_width != 0 &&
                                        (height != m_window_height || width != m_window_width));
    m_window_width = width;
    m_window_height = height;
}

SfmlDisplay::GlyphQuad SfmlDisplay::makeQuad(char32_t ch) const {
    const sf::Glyph& glyph =
        m_p_surface->font.getGlyph(static_cast<sf::Uint32>(ch), m_char_size, false);
    GlyphQuad quad;
    quad.valid = true;
    if (glyph.textureRect.width <= 0 || glyph.textureRect.height <= 0) {
        return quad;  // a blank: nothing to draw
    }
    // Relative to the cell's centre: the pen starts at the cell's left edge and the line's top
    // (the block's top) sits at the cell's top edge.
    const float left = glyph.bounds.left - GLYPH_PADDING;
    const float right = glyph.bounds.left + glyph.bounds.width + GLYPH_PADDING;
    const float top = glyph.bounds.top - m_line_top - GLYPH_PADDING;
    const float bottom = glyph.bounds.top - m_line_top + glyph.bounds.height + GLYPH_PADDING;
    quad.left = -m_cell_w / 2.0F + left * m_scale_x;
    quad.right = -m_cell_w / 2.0F + right * m_scale_x;
    quad.top = -m_cell_h / 2.0F + top * m_scale_y;
    quad.bottom = -m_cell_h / 2.0F + bottom * m_scale_y;
    quad.u0 = static_cast<float>(glyph.textureRect.left) - GLYPH_PADDING;
    quad.v0 = static_cast<float>(glyph.textureRect.top) - GLYPH_PADDING;
    quad.u1 = static_cast<float>(glyph.textureRect.left + glyph.textureRect.width) + GLYPH_PADDING;
    quad.v1 = static_cast<float>(glyph.textureRect.top + glyph.textureRect.height) + GLYPH_PADDING;
    return quad;
}

const SfmlDisplay::GlyphQuad& SfmlDisplay::quadFor(char32_t ch) {
    // getGlyph is a map lookup per call; the cache makes the common case an array read.
    if (ch < m_ascii.size()) {
        GlyphQuad& quad = m_ascii[ch];
        if (!quad.valid) {
            quad = makeQuad(ch);
        }
        return quad;
    }
    auto found = m_others.find(ch);
    if (found == m_others.end()) {
        found = m_others.emplace(ch, makeQuad(ch)).first;
    }
    return found->second;
}

void SfmlDisplay::forgetGlyphsIfTextureChanged() {
    // A new glyph may make SFML enlarge the font texture. Texture coordinates are in pixels and
    // SFML copies the old glyphs to the same place, so cached rectangles should stay right; they
    // are fetched again anyway when the size changes, so a repacking font cannot leave them stale
    // for more than the frame that grew it.
    const sf::Vector2u size = m_p_surface->font.getTexture(m_char_size).getSize();
    if (size == m_texture_size) {
        return;
    }
    m_texture_size = size;
    m_buffer_valid = false;
    for (std::size_t ch = 0; ch < m_ascii.size(); ++ch) {
        if (m_ascii[ch].valid) {
            m_ascii[ch] = makeQuad(static_cast<char32_t>(ch));
        }
    }
    for (auto& [ch, quad] : m_others) {
        quad = makeQuad(ch);
    }
}

void SfmlDisplay::beginFrame() {
    m_still.clear();
    m_moving.clear();
    m_moving_motion.clear();
}

void SfmlDisplay::setMotion(float dx, float dy) { m_motion = {dx * m_cell_w, dy * m_cell_h}; }

void SfmlDisplay::drawCh(float x, float y, char32_t ch, Color color) {
    const bool moving = m_motion.x != 0.0F || m_motion.y != 0.0F;
    std::vector<sf::Vertex>& out = moving ? m_moving : m_still;
    // The character drawn at (x, y) is centred where the headless grid's cell (x, y) has its
    // centre, so whole positions land mid-cell and fractions move it smoothly between cells.
    const float cx = (x + 0.5F) * m_cell_w;
    const float cy = (y + 0.5F) * m_cell_h;
    const sf::Color c = toSfColor(color);
    if (!appendSolidShape(out, {cx, cy, m_cell_w, m_cell_h}, ch, c)) {
        const GlyphQuad& quad = quadFor(ch);
        if (quad.right <= quad.left) {
            return;
        }
        const sf::Vertex top_left({cx + quad.left, cy + quad.top}, c, {quad.u0, quad.v0});
        const sf::Vertex top_right({cx + quad.right, cy + quad.top}, c, {quad.u1, quad.v0});
        const sf::Vertex bottom_left({cx + quad.left, cy + quad.bottom}, c, {quad.u0, quad.v1});
        const sf::Vertex bottom_right({cx + quad.right, cy + quad.bottom}, c, {quad.u1, quad.v1});
        out.push_back(top_left);
        out.push_back(top_right);
        out.push_back(bottom_left);
        out.push_back(bottom_left);
        out.push_back(top_right);
        out.push_back(bottom_right);
    }
    if (moving) {
        m_moving_motion.resize(out.size(), m_motion);
    }
}

void SfmlDisplay::endFrame(int /*step*/) {
    forgetGlyphsIfTextureChanged();
    if (m_picture_pending && !m_picture_unchanged) {
        m_must_draw = true;  // the picture before this one was never shown
    }
    const bool still_same = sameVertices(m_still, m_still_shown);
    if (!still_same) {
        m_still_shown = m_still;
        m_still_drawn = false;
    }
    const bool moving_same = sameVertices(m_moving, m_moving_shown);
    if (!moving_same) {
        m_moving_shown = m_moving;
    }
    m_picture_unchanged = still_same && moving_same;
    m_picture_pending = true;
}

bool SfmlDisplay::wouldRepeatShownFrame() {
    const bool paced = m_p_pacer && m_p_pacer->isPacing();
    // Movers are somewhere else in every paced frame; one frame per step shows them at the step.
    const bool same = (!m_picture_pending || m_picture_unchanged) && (m_moving.empty() || !paced);
    return same && !m_must_draw && ++m_unchanged_frames < REFRESH_FRAMES;
}

void SfmlDisplay::present() {
    if ((m_p_pacer && m_p_pacer->isPacing()) || !m_picture_pending) {
        return;
    }
    if (wouldRepeatShownFrame()) {
        m_picture_pending = false;
        return;
    }
    // The cheaper of the last two frames decides: one dear frame (the first, while the driver
    // warms up) does not start dropping.
    const int64_t cost = std::min(m_frame_cost, m_previous_frame_cost);
    if (cost > SLOW_FRAME_US && steadyMicros() - m_last_shown_end < cost) {
        return;  // dropped: a later step shows its own picture
    }
    m_picture_pending = false;
    render(0.0F);
}

bool SfmlDisplay::showFrameAt(float step_fraction) {
    if (wouldRepeatShownFrame()) {
        m_picture_pending = false;
        return false;
    }
    m_picture_pending = false;
    render(step_fraction);
    return true;
}

void SfmlDisplay::render(float step_fraction) {
    const int64_t begin = steadyMicros();
    m_moved.assign(m_moving.begin(), m_moving.end());
    for (std::size_t i = 0; i < m_moved.size(); ++i) {
        m_moved[i].position += m_moving_motion[i] * step_fraction;
    }
    bool whole = true;
    if (m_partial && m_buffer_valid) {
        m_damage.clear();
        if (!m_still_drawn) {
            m_damage.compare(m_buffer_still, m_still);
        }
        m_damage.compare(m_buffer_moved, m_moved);
        // Nothing changed, yet the frame is shown: a refresh of a screen that may have been
        // covered, which must be whole.
        whole = m_damage.empty() || m_damage.area() > WHOLE_FRAME_SHARE * m_width * m_height;
    }
    if (whole) {
        renderWhole();
    } else {
        renderDamage();
    }
    if (!m_still_drawn) {
        m_buffer_still.assign(m_still.begin(), m_still.end());
        m_still_drawn = true;
    }
    m_buffer_moved.swap(m_moved);
    m_must_draw = false;
    m_unchanged_frames = 0;
    m_last_shown_end = steadyMicros();
    m_previous_frame_cost = m_frame_cost;
    m_frame_cost = m_last_shown_end - begin;
}

void SfmlDisplay::renderWhole() {
    sf::RenderWindow& window = m_p_surface->window;
    if (m_partial && m_size_changed) {
        // The driver fits its buffers to a resized window after a swap, and copies never make it
        // look. Swapping first shows the picture already there (the back buffer holds it), and
        // this frame is then drawn at the new size.
        window.display();
    }
    m_size_changed = false;
    window.clear(sf::Color::Black);
    const sf::RenderStates glyphs(&m_p_surface->font.getTexture(m_char_size));
    if (!m_still.empty()) {
        window.draw(m_still.data(), m_still.size(), sf::Triangles, glyphs);
    }
    if (!m_moved.empty()) {
        window.draw(m_moved.data(), m_moved.size(), sf::Triangles, glyphs);
    }
    if (m_partial) {
        m_p_sub_buffer->copy(
            {0, 0, static_cast<int>(m_window_width), static_cast<int>(m_window_height)});
    } else {
        window.display();
    }
    m_buffer_valid = m_partial;
    ++m_whole_frames;
}

void SfmlDisplay::renderDamage() {
    sf::RenderWindow& window = m_p_surface->window;
    const sf::RenderStates glyphs(&m_p_surface->font.getTexture(m_char_size));
    // windowPixels rounds each rectangle out and adds a pixel: up to two pixels, here in the
    // picture's units, where a triangle still reaches into the clipped rectangle.
    const float reach_x =
        m_viewport.width > 0 ? 2.0F * m_width / static_cast<float>(m_viewport.width) : 2.0F;
    const float reach_y =
        m_viewport.height > 0 ? 2.0F * m_height / static_cast<float>(m_viewport.height) : 2.0F;
    std::optional<GlRect> shown;
    for (const DamageRect& rect : m_damage.rects()) {
        const GlRect pixels = windowPixels(rect);
        if (pixels.width <= 0 || pixels.height <= 0) {
            continue;
        }
        const DamageRect reach{rect.left - reach_x, rect.top - reach_y, rect.right + reach_x,
                               rect.bottom + reach_y};
        m_clipped.clear();
        appendTrianglesMeeting(m_still, reach, m_clipped);
        appendTrianglesMeeting(m_moved, reach, m_clipped);
        m_p_sub_buffer->clip(pixels);
        window.clear(sf::Color::Black);
        if (!m_clipped.empty()) {
            window.draw(m_clipped.data(), m_clipped.size(), sf::Triangles, glyphs);
        }
        shown = shown ? united(*shown, pixels) : pixels;
    }
    m_p_sub_buffer->unclip();
    if (shown) {
        // One copy of the rectangles' bounds: the back buffer is right between them too, and
        // one copy costs less than several.
        m_p_sub_buffer->copy(*shown);
    }
    ++m_partial_frames;
}

GlRect SfmlDisplay::windowPixels(const DamageRect& rect) const {
    const float scale_x = static_cast<float>(m_viewport.width) / m_width;
    const float scale_y = static_cast<float>(m_viewport.height) / m_height;
    const auto x0 = static_cast<float>(m_viewport.left);
    const auto y0 = static_cast<float>(m_viewport.top);
    const auto window_w = static_cast<int>(m_window_width);
    const auto window_h = static_cast<int>(m_window_height);
    const int left = std::max(0, static_cast<int>(std::floor(x0 + rect.left * scale_x)) - 1);
    const int right =
        std::min(window_w, static_cast<int>(std::ceil(x0 + rect.right * scale_x)) + 1);
    const int top = std::max(0, static_cast<int>(std::floor(y0 + rect.top * scale_y)) - 1);
    const int bottom =
        std::min(window_h, static_cast<int>(std::ceil(y0 + rect.bottom * scale_y)) + 1);
    // OpenGL counts rows from the window's bottom.
    return {left, window_h - bottom, right - left, bottom - top};
}

}  // namespace df
