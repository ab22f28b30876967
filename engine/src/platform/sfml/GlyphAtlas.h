#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <array>
#include <unordered_map>

namespace df {

/// A glyph's quad relative to its cell centre, and its rectangle in the font texture (pixels).
struct GlyphQuad {
    float left = 0, top = 0, right = 0, bottom = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool valid = false;
};

/// The font's glyphs stretched to fill a character cell, as in a terminal, so that block and
/// box-drawing characters join up into solid shapes; each glyph's quad is cached, since the font
/// looks a glyph up in a map on every call.
class GlyphAtlas {
public:
    /// Picks the character size for cells of cell_w × cell_h pixels of font, which must outlive
    /// this atlas.
    GlyphAtlas(const sf::Font& font, float cell_w, float cell_h);

    /// Rasterises the glyphs a frame is likely to need (ASCII, arrows, box drawing, blocks,
    /// shapes), so that frames seldom add to the font texture. False when the texture could not
    /// be made (no OpenGL context).
    bool preload();
    const GlyphQuad& quadFor(char32_t ch);
    /// Fetches every cached quad again when the font texture has grown since the last call;
    /// true when it had.
    bool refreshIfTextureChanged();
    [[nodiscard]] const sf::Texture& texture() const { return m_font.getTexture(m_char_size); }

private:
    [[nodiscard]] GlyphQuad makeQuad(char32_t ch) const;

    const sf::Font& m_font;
    float m_cell_w;
    float m_cell_h;
    unsigned m_char_size = 0;
    float m_line_top = 0;  ///< the top of the font's line, relative to its baseline
    float m_scale_x = 1;   ///< stretches a glyph's advance to the cell's width
    float m_scale_y = 1;   ///< stretches the font's line to the cell's height
    std::array<GlyphQuad, 128> m_ascii{};
    std::unordered_map<char32_t, GlyphQuad> m_others;
    sf::Vector2u m_texture_size;
};

}  // namespace df
