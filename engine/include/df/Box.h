#pragma once

#include "df/Vector.h"

namespace df {

/// An axis-aligned rectangle: its upper-left corner and its extents, in cells.
class Box {
public:
    Box() = default;
    Box(Vector corner, float horizontal, float vertical)
        : m_corner(corner), m_horizontal(horizontal), m_vertical(vertical) {}

    [[nodiscard]] Vector getCorner() const { return m_corner; }
    [[nodiscard]] float getHorizontal() const { return m_horizontal; }
    [[nodiscard]] float getVertical() const { return m_vertical; }
    void setCorner(Vector corner) { m_corner = corner; }
    void setHorizontal(float h) { m_horizontal = h; }
    void setVertical(float v) { m_vertical = v; }

    [[nodiscard]] bool operator==(const Box& o) const = default;

private:
    Vector m_corner;
    float m_horizontal = 0.0F;
    float m_vertical = 0.0F;
};

/// True when the two boxes overlap; boxes that only touch at an edge or corner count as
/// overlapping.
[[nodiscard]] bool boxIntersectsBox(const Box& a, const Box& b);

/// True when box a lies entirely inside box b (touching edges allowed).
[[nodiscard]] bool boxContainsBox(const Box& inner, const Box& outer);

/// The box moved so that its corner is relative to position: corner + position.
[[nodiscard]] Box boxAt(const Box& relative, Vector position);

}  // namespace df
