#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <vector>

namespace df {

/// A character cell in pixels: its centre and its size.
struct PixelCell {
    float center_x = 0;
    float center_y = 0;
    float width = 0;
    float height = 0;
};

/// The font texture keeps an opaque white texel here, so a vertex sampling it shows its colour.
inline constexpr float SOLID_TEXEL = 1.0F;

/// Appends the triangles of ch as an exact solid shape filling cell, when ch is a block element,
/// a light box-drawing line or corner, or a corner triangle; returns false (appending nothing) for
/// any other character. Stretched glyph bitmaps of these would show soft seams where neighbours
/// meet; exact shapes join up.
bool appendSolidShape(std::vector<sf::Vertex>& vertices, const PixelCell& cell, char32_t ch,
                      sf::Color color);

}  // namespace df
