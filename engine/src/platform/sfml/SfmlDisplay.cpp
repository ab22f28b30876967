#include "platform/sfml/SfmlDisplay.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/String.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#if defined(__linux__)
#include <csignal>
#include <dlfcn.h>
#endif

#include "platform/Platform.h"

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

// SFML aborts the process when it cannot reach an X server, and it connects as soon as any
// window object is constructed. So look before touching one: DISPLAY must be set, and the server
// must accept a connection. libX11 is already loaded by SFML's window module; dlopen only takes
// another reference to it, which keeps X11 off the link line.
//
// The look stays connected until SFML has its own connection: an X server left without clients
// resets (Xvfb does unless started with -noreset) and drops connections that arrive meanwhile,
// so closing it first could make SFML's connection fail, and SFML abort.
class DisplayProbe {
public:
    DisplayProbe() = default;
    ~DisplayProbe() {
#if defined(__linux__)
        if (m_connection != nullptr) {
            m_close_display(m_connection);
        }
        if (m_x11 != nullptr) {
            dlclose(m_x11);
        }
#endif
    }
    DisplayProbe(const DisplayProbe&) = delete;
    DisplayProbe& operator=(const DisplayProbe&) = delete;

    /// Connects to the display; false, with the reason in error, when it cannot.
    bool reach(std::string& error) {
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

private:
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    void* m_x11 = nullptr;
    void* m_connection = nullptr;
    CloseDisplay m_close_display = nullptr;
};

}  // namespace

std::unique_ptr<SfmlDisplay> SfmlDisplay::open(const Configuration& config, std::string& error) {
    DisplayProbe probe;  // connected until the window below has its own connection
    if (!probe.reach(error)) {
        return nullptr;
    }
    auto display = std::make_unique<SfmlDisplay>(PassKey{});
    if (!display->init(config, error)) {
        return nullptr;
    }
    return display;
}

SfmlDisplay::~SfmlDisplay() = default;

bool SfmlDisplay::init(const Configuration& config, std::string& error) {
    if (config.window_horizontal_pixels <= 0 || config.window_vertical_pixels <= 0 ||
        config.window_horizontal_chars <= 0 || config.window_vertical_chars <= 0) {
        error = "window size and character counts must be positive";
        return false;
    }
    if (!m_font.loadFromFile(config.font_file)) {
        error = "cannot load font file \"" + config.font_file + "\"";
        return false;
    }
    // Without a display (wine with no X server, a Windows session without a desktop) there is no
    // OpenGL: every glyph below would fail to reach the font texture, one error line each, and
    // every frame after them.
    if (sf::Texture::getMaximumSize() == 0) {
        error = "no display: cannot create an OpenGL context";
        return false;
    }
    m_width = static_cast<float>(config.window_horizontal_pixels);
    m_height = static_cast<float>(config.window_vertical_pixels);
    m_cell_w = m_width / static_cast<float>(config.window_horizontal_chars);
    m_cell_h = m_height / static_cast<float>(config.window_vertical_chars);

    // Glyphs are stretched to fill their cell, as in a terminal, so that block and box-drawing
    // characters join up into solid shapes. The font's full block spans its whole line, from
    // ascent to descent: pick the size whose block is as tall as a cell, then scale the advance
    // to the cell's width.
    constexpr unsigned PROBE_SIZE = 64;
    const sf::FloatRect probe = m_font.getGlyph(FULL_BLOCK, PROBE_SIZE, false).bounds;
    const float probe_h = probe.height > 0.0F ? probe.height : 1.2F * PROBE_SIZE;
    m_char_size = std::max(
        1U,
        static_cast<unsigned>(std::lround(m_cell_h * static_cast<float>(PROBE_SIZE) / probe_h)));
    const sf::Glyph& block = m_font.getGlyph(FULL_BLOCK, m_char_size, false);
    const float advance = block.advance > 0.0F ? block.advance : m_cell_w;
    m_line_top = block.bounds.height > 0.0F ? block.bounds.top : -0.9F * m_cell_h;
    m_scale_x = m_cell_w / advance;
    m_scale_y = block.bounds.height > 0.0F ? m_cell_h / block.bounds.height : 1.0F;

    const auto& title = config.window_title;
    m_window.create(sf::VideoMode(static_cast<unsigned>(config.window_horizontal_pixels),
                                  static_cast<unsigned>(config.window_vertical_pixels)),
                    sf::String::fromUtf8(title.begin(), title.end()), sf::Style::Default);
    if (!m_window.isOpen() || m_window.getSize().x == 0 || m_window.getSize().y == 0) {
        error = "cannot open a window";
        return false;
    }
    // Without a display (wine with no X server, a Windows session without a desktop) the window
    // may exist while its OpenGL context does not; every frame would then fail.
    if (!m_window.setActive(true)) {
        error = "cannot create an OpenGL context for the window";
        return false;
    }
    // SFML centres new windows with a formula that can push them off the screen.
    m_window.setPosition({0, 0});
    m_window.setKeyRepeatEnabled(false);
    // The engine paces its own steps.
    m_window.setVerticalSyncEnabled(false);
    m_window.setFramerateLimit(0);
    letterbox(m_window.getSize().x, m_window.getSize().y);

    for (const auto& [first, last] : PRELOADED_RANGES) {
        for (char32_t ch = first; ch <= last; ++ch) {
            (void)quadFor(ch);
        }
    }
    m_texture_size = m_font.getTexture(m_char_size).getSize();
    if (m_texture_size.x == 0 || m_texture_size.y == 0) {
        error = "cannot create the font texture (no OpenGL context)";
        return false;
    }
    m_vertices.reserve(static_cast<std::size_t>(config.window_horizontal_chars) *
                       static_cast<std::size_t>(config.window_vertical_chars) * 6U);
    return true;
}

void SfmlDisplay::letterbox(unsigned width, unsigned height) {
    if (width == 0 || height == 0) {
        return;
    }
    const auto window_w = static_cast<float>(width);
    const auto window_h = static_cast<float>(height);
    const float scale = std::min(window_w / m_width, window_h / m_height);
    const float part_w = m_width * scale / window_w;
    const float part_h = m_height * scale / window_h;
    invalidate();
    sf::View view(sf::FloatRect(0.0F, 0.0F, m_width, m_height));
    view.setViewport(sf::FloatRect((1.0F - part_w) / 2.0F, (1.0F - part_h) / 2.0F, part_w, part_h));
    m_window.setView(view);
}

SfmlDisplay::GlyphQuad SfmlDisplay::makeQuad(char32_t ch) const {
    const sf::Glyph& glyph = m_font.getGlyph(static_cast<sf::Uint32>(ch), m_char_size, false);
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
    const sf::Vector2u size = m_font.getTexture(m_char_size).getSize();
    if (size == m_texture_size) {
        return;
    }
    m_texture_size = size;
    for (std::size_t ch = 0; ch < m_ascii.size(); ++ch) {
        if (m_ascii[ch].valid) {
            m_ascii[ch] = makeQuad(static_cast<char32_t>(ch));
        }
    }
    for (auto& [ch, quad] : m_others) {
        quad = makeQuad(ch);
    }
}

void SfmlDisplay::beginFrame() { m_vertices.clear(); }

bool SfmlDisplay::drawSolidShape(float cx, float cy, char32_t ch, const sf::Color& c) {
    // Block elements and corner triangles are drawn as exact solid shapes filling their cell:
    // stretched glyph bitmaps would show soft seams where neighbours meet. The font texture keeps
    // an opaque white texel at (1, 1), so sampling there gives the plain colour.
    const float l = cx - m_cell_w / 2.0F;
    const float r = cx + m_cell_w / 2.0F;
    const float t = cy - m_cell_h / 2.0F;
    const float b = cy + m_cell_h / 2.0F;
    const float mx = cx;
    const float my = cy;
    const sf::Vector2f white(1.0F, 1.0F);
    auto tri = [&](sf::Vector2f p, sf::Vector2f q, sf::Vector2f w) {
        m_vertices.emplace_back(p, c, white);
        m_vertices.emplace_back(q, c, white);
        m_vertices.emplace_back(w, c, white);
    };
    auto rect = [&](float x0, float y0, float x1, float y1) {
        tri({x0, y0}, {x1, y0}, {x0, y1});
        tri({x0, y1}, {x1, y0}, {x1, y1});
    };
    // Light box-drawing lines run through the cell's centre and meet their neighbours exactly.
    const float hw = std::max(1.0F, std::round(m_cell_h / 16.0F)) / 2.0F;  // half a horizontal
    const float vw = std::max(1.0F, std::round(m_cell_w / 8.0F)) / 2.0F;   // half a vertical
    auto horizontal = [&](float x0, float x1) { rect(x0, my - hw, x1, my + hw); };
    auto vertical = [&](float y0, float y1) { rect(mx - vw, y0, mx + vw, y1); };
    switch (ch) {
        case U'\u2500':
            horizontal(l, r);
            return true;  // ─
        case U'\u2502':
            vertical(t, b);
            return true;  // │
        case U'\u250C':
            horizontal(mx - vw, r);
            vertical(my - hw, b);
            return true;  // ┌
        case U'\u2510':
            horizontal(l, mx + vw);
            vertical(my - hw, b);
            return true;  // ┐
        case U'\u2514':
            horizontal(mx - vw, r);
            vertical(t, my + hw);
            return true;  // └
        case U'\u2518':
            horizontal(l, mx + vw);
            vertical(t, my + hw);
            return true;  // ┘
        case U'\u2588':
            rect(l, t, r, b);
            return true;  // █ full block
        case U'\u2580':
            rect(l, t, r, my);
            return true;  // ▀ upper half
        case U'\u2584':
            rect(l, my, r, b);
            return true;  // ▄ lower half
        case U'\u258C':
            rect(l, t, mx, b);
            return true;  // ▌ left half
        case U'\u2590':
            rect(mx, t, r, b);
            return true;  // ▐ right half
        case U'\u25E2':
            tri({r, t}, {r, b}, {l, b});
            return true;  // ◢
        case U'\u25E3':
            tri({l, t}, {r, b}, {l, b});
            return true;  // ◣
        case U'\u25E4':
            tri({l, t}, {r, t}, {l, b});
            return true;  // ◤
        case U'\u25E5':
            tri({l, t}, {r, t}, {r, b});
            return true;  // ◥
        default:
            return false;
    }
}

void SfmlDisplay::drawCh(float x, float y, char32_t ch, Color color) {
    if (drawSolidShape((x + 0.5F) * m_cell_w, (y + 0.5F) * m_cell_h, ch, toSfColor(color))) {
        return;
    }
    const GlyphQuad& quad = quadFor(ch);
    if (quad.right <= quad.left) {
        return;
    }
    // The character drawn at (x, y) is centred where the headless grid's cell (x, y) has its
    // centre, so whole positions land mid-cell and fractions move it smoothly between cells.
    const float cx = (x + 0.5F) * m_cell_w;
    const float cy = (y + 0.5F) * m_cell_h;
    const sf::Color c = toSfColor(color);
    const sf::Vertex top_left({cx + quad.left, cy + quad.top}, c, {quad.u0, quad.v0});
    const sf::Vertex top_right({cx + quad.right, cy + quad.top}, c, {quad.u1, quad.v0});
    const sf::Vertex bottom_left({cx + quad.left, cy + quad.bottom}, c, {quad.u0, quad.v1});
    const sf::Vertex bottom_right({cx + quad.right, cy + quad.bottom}, c, {quad.u1, quad.v1});
    m_vertices.push_back(top_left);
    m_vertices.push_back(top_right);
    m_vertices.push_back(bottom_left);
    m_vertices.push_back(bottom_left);
    m_vertices.push_back(top_right);
    m_vertices.push_back(bottom_right);
}

void SfmlDisplay::endFrame(int /*step*/) {
    forgetGlyphsIfTextureChanged();
    // sf::Vertex is plain data (positions, colour, texture coordinates), so bytes compare values.
    const bool unchanged =
        m_vertices.size() == m_shown.size() &&
        std::memcmp(m_vertices.data(), m_shown.data(), m_vertices.size() * sizeof(sf::Vertex)) == 0;
    if (unchanged && !m_must_draw && ++m_unchanged_frames < REFRESH_FRAMES) {
        m_frame_drawn = false;
        return;
    }
    m_window.clear(sf::Color::Black);
    if (!m_vertices.empty()) {
        sf::RenderStates states(&m_font.getTexture(m_char_size));
        m_window.draw(m_vertices.data(), m_vertices.size(), sf::Triangles, states);
    }
    m_shown = m_vertices;
    m_must_draw = false;
    m_unchanged_frames = 0;
    m_frame_drawn = true;
}

void SfmlDisplay::present() {
    if (m_frame_drawn) {
        m_window.display();
        m_frame_drawn = false;
    }
}

std::unique_ptr<DisplayBackend> makeSfmlDisplay(const Configuration& config, std::string& error) {
    return SfmlDisplay::open(config, error);
}

}  // namespace df
