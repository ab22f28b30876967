#include "platform/sfml/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <utility>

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

}  // namespace

GlyphAtlas::GlyphAtlas(const sf::Font& font, float cell_w, float cell_h)
    : m_font(font), m_cell_w(cell_w), m_cell_h(cell_h) {
    // The font's full block spans its whole line, from ascent to descent: pick the size whose
    // block is as tall as a cell, then scale the advance to the cell's width.
    constexpr unsigned PROBE_SIZE = 64;
    const sf::FloatRect sample = m_font.getGlyph(FULL_BLOCK, PROBE_SIZE, false).bounds;
    const float probe_h = sample.height > 0.0F ? sample.height : 1.2F * PROBE_SIZE;
    m_char_size = std::max(
        1U,
        static_cast<unsigned>(std::lround(m_cell_h * static_cast<float>(PROBE_SIZE) / probe_h)));
    const sf::Glyph& block = m_font.getGlyph(FULL_BLOCK, m_char_size, false);
    const float advance = block.advance > 0.0F ? block.advance : m_cell_w;
    m_line_top = block.bounds.height > 0.0F ? block.bounds.top : -0.9F * m_cell_h;
    m_scale_x = m_cell_w / advance;
    m_scale_y = block.bounds.height > 0.0F ? m_cell_h / block.bounds.height : 1.0F;
}

bool GlyphAtlas::preload() {
    for (const auto& [first, last] : PRELOADED_RANGES) {
        for (char32_t ch = first; ch <= last; ++ch) {
            (void)quadFor(ch);
        }
    }
    m_texture_size = texture().getSize();
    return m_texture_size.x != 0 && m_texture_size.y != 0;
}

GlyphQuad GlyphAtlas::makeQuad(char32_t ch) const {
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

const GlyphQuad& GlyphAtlas::quadFor(char32_t ch) {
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

bool GlyphAtlas::refreshIfTextureChanged() {
    // A new glyph may make SFML enlarge the font texture. Texture coordinates are in pixels and
    // SFML copies the old glyphs to the same place, so cached rectangles should stay right; they
    // are fetched again anyway when the size changes, so a repacking font cannot leave them stale
    // for more than the frame that grew it.
    const sf::Vector2u size = texture().getSize();
    if (size == m_texture_size) {
        return false;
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
    return true;
}

}  // namespace df
