#pragma once

namespace df {

/// A 2D vector in world cells (reals; y grows downward).
class Vector {
public:
    Vector() = default;
    Vector(float x, float y) : m_x(x), m_y(y) {}

    [[nodiscard]] float getX() const { return m_x; }
    [[nodiscard]] float getY() const { return m_y; }
    void setX(float x) { m_x = x; }
    void setY(float y) { m_y = y; }
    void setXY(float x, float y) {
        m_x = x;
        m_y = y;
    }

    /// Euclidean length.
    [[nodiscard]] float getMagnitude() const;
    /// Scales to length 1; a zero vector stays zero.
    void normalize();
    void scale(float s) {
        m_x *= s;
        m_y *= s;
    }

    [[nodiscard]] Vector operator+(const Vector& o) const { return {m_x + o.m_x, m_y + o.m_y}; }
    [[nodiscard]] Vector operator-(const Vector& o) const { return {m_x - o.m_x, m_y - o.m_y}; }
    [[nodiscard]] Vector operator*(float s) const { return {m_x * s, m_y * s}; }
    [[nodiscard]] bool operator==(const Vector& o) const = default;

private:
    float m_x = 0.0F;
    float m_y = 0.0F;
};

}  // namespace df
