/*
 * Computes a vector's Euclidean length and scales it to unit length, leaving zero vectors
 * unchanged.
 */
#include "df/Vector.h"

#include <cmath>

namespace df {

float Vector::getMagnitude() const { return std::sqrt(m_x * m_x + m_y * m_y); }

void Vector::normalize() {
    const float length = getMagnitude();
    if (length > 0.0F) {
        m_x /= length;
        m_y /= length;
    }
}

}  // namespace df
