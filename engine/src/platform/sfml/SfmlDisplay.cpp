#include "platform/sfml/SfmlDisplay.h"

#include "platform/Platform.h"
#include "platform/sfml/DisplayProbe.h"
#include "platform/sfml/SolidShapes.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/String.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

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
    std::string why;
    if (!loadFontFile(m_font, m_font_file, config.font_file, why)) {
        error = "cannot load font file \"" + config.font_file + "\": " + why;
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
    if (!m_window.isOpen()) {
        error = "cannot open a window";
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
    // The share of the window's width and height that the scaled picture covers.
    const float covered_w = m_width * scale / window_w;
    const float covered_h = m_height * scale / window_h;
    invalidate();
    sf::View view(sf::FloatRect(0.0F, 0.0F, m_width, m_height));
    view.setViewport(
        sf::FloatRect((1.0F - covered_w) / 2.0F, (1.0F - covered_h) / 2.0F, covered_w, covered_h));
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

void SfmlDisplay::drawCh(float x, float y, char32_t ch, Color color) {
    // The character drawn at (x, y) is centred where the headless grid's cell (x, y) has its
    // centre, so whole positions land mid-cell and fractions move it smoothly between cells.
    const float cx = (x + 0.5F) * m_cell_w;
    const float cy = (y + 0.5F) * m_cell_h;
    const sf::Color c = toSfColor(color);
    if (appendSolidShape(m_vertices, {cx, cy, m_cell_w, m_cell_h}, ch, c)) {
        return;
    }
    const GlyphQuad& quad = quadFor(ch);
    if (quad.right <= quad.left) {
        return;
    }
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

}  // namespace df
