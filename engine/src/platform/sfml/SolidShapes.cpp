/*
 * Turns a block, box-drawing or corner-triangle character into coloured triangles that fit its
 * cell exactly. appendSolidShape works out the cell's edges and line widths once in a ShapeWriter,
 * then offers the character to appendBoxLine and appendBlock, which pick the rectangles or
 * triangle to append to the caller's vector. Three vertices make one triangle and none are shared,
 * and y grows downwards, so top is less than bottom.
 */
#include "platform/sfml/SolidShapes.h"

#include <algorithm>
#include <cmath>

namespace df {

namespace {

/// Builds the triangles of one cell's shape: the cell's edges and centre lines, and where the
/// triangles go.
struct ShapeWriter {
    ShapeWriter(std::vector<sf::Vertex>& out, const PixelCell& cell, sf::Color shade)
        : vertices(out),
          color(shade),
          left(cell.center_x - cell.width / 2.0F),
          right(cell.center_x + cell.width / 2.0F),
          top(cell.center_y - cell.height / 2.0F),
          bottom(cell.center_y + cell.height / 2.0F),
          mid_x(cell.center_x),
          mid_y(cell.center_y),
          // Light lines run through the cell's centre, whole pixels wide so neighbours meet.
          half_h_line(std::max(1.0F, std::round(cell.height / 16.0F)) / 2.0F),
          half_v_line(std::max(1.0F, std::round(cell.width / 8.0F)) / 2.0F) {}

    void triangle(sf::Vector2f a, sf::Vector2f b, sf::Vector2f c) {
        // With the same texel at all three corners, the texture coordinate is constant across the
        // triangle, so no neighbouring glyph bleeds in.
        const sf::Vector2f texel(SOLID_TEXEL, SOLID_TEXEL);
        vertices.emplace_back(a, color, texel);
        vertices.emplace_back(b, color, texel);
        vertices.emplace_back(c, color, texel);
    }
    void rectangle(float x0, float y0, float x1, float y1) {
        triangle({x0, y0}, {x1, y0}, {x0, y1});
        triangle({x0, y1}, {x1, y0}, {x1, y1});
    }
    void horizontal(float x0, float x1) {
        rectangle(x0, mid_y - half_h_line, x1, mid_y + half_h_line);
    }
    void vertical(float y0, float y1) {
        rectangle(mid_x - half_v_line, y0, mid_x + half_v_line, y1);
    }

    std::vector<sf::Vertex>& vertices;
    const sf::Color color;
    const float left;
    const float right;
    const float top;
    const float bottom;
    const float mid_x;
    const float mid_y;
    const float half_h_line;
    const float half_v_line;
};

bool appendBoxLine(ShapeWriter& w, char32_t ch) {
    switch (ch) {
        case U'\u2500':  // ─
            w.horizontal(w.left, w.right);
            return true;
        case U'\u2502':  // │
            w.vertical(w.top, w.bottom);
            return true;
        case U'\u250C':  // ┌
            // Each arm of a corner starts at the far side of the other's thickness. In a 16 by 32
            // cell centred on (8, 16) the arms start at x 7 and y 15; starting at the centre lines
            // would leave a 1 pixel notch in the outer corner.
            w.horizontal(w.mid_x - w.half_v_line, w.right);
            w.vertical(w.mid_y - w.half_h_line, w.bottom);
            return true;
        case U'\u2510':  // ┐
            w.horizontal(w.left, w.mid_x + w.half_v_line);
            w.vertical(w.mid_y - w.half_h_line, w.bottom);
            return true;
        case U'\u2514':  // └
            w.horizontal(w.mid_x - w.half_v_line, w.right);
            w.vertical(w.top, w.mid_y + w.half_h_line);
            return true;
        case U'\u2518':  // ┘
            w.horizontal(w.left, w.mid_x + w.half_v_line);
            w.vertical(w.top, w.mid_y + w.half_h_line);
            return true;
        default:
            return false;
    }
}

bool appendBlock(ShapeWriter& w, char32_t ch) {
    switch (ch) {
        case U'\u2588':  // █ full block
            w.rectangle(w.left, w.top, w.right, w.bottom);
            return true;
        case U'\u2580':  // ▀ upper half
            w.rectangle(w.left, w.top, w.right, w.mid_y);
            return true;
        case U'\u2584':  // ▄ lower half
            w.rectangle(w.left, w.mid_y, w.right, w.bottom);
            return true;
        case U'\u258C':  // ▌ left half
            w.rectangle(w.left, w.top, w.mid_x, w.bottom);
            return true;
        case U'\u2590':  // ▐ right half
            w.rectangle(w.mid_x, w.top, w.right, w.bottom);
            return true;
        case U'\u25E2':  // ◢
            // Here the right angle is at the bottom right, and the long side runs from bottom left
            // to top right.
            w.triangle({w.right, w.top}, {w.right, w.bottom}, {w.left, w.bottom});
            return true;
        case U'\u25E3':  // ◣
            w.triangle({w.left, w.top}, {w.right, w.bottom}, {w.left, w.bottom});
            return true;
        case U'\u25E4':  // ◤
            w.triangle({w.left, w.top}, {w.right, w.top}, {w.left, w.bottom});
            return true;
        case U'\u25E5':  // ◥
            w.triangle({w.left, w.top}, {w.right, w.top}, {w.right, w.bottom});
            return true;
        default:
            return false;
    }
}

}  // namespace

bool appendSolidShape(std::vector<sf::Vertex>& vertices, const PixelCell& cell, char32_t ch,
                      sf::Color color) {
    ShapeWriter writer(vertices, cell, color);
    // The two character sets do not overlap, and each function returns false without appending, so
    // at most one shape is written.
    return appendBoxLine(writer, ch) || appendBlock(writer, ch);
}

}  // namespace df
