/*
 * Axis-aligned box tests and placement, each working from a corner plus a horizontal and a
 * vertical extent.
 */
#include "df/Box.h"

namespace df {

bool boxIntersectsBox(const Box& a, const Box& b) {
    const float ax1 = a.getCorner().getX();
    const float ax2 = ax1 + a.getHorizontal();
    const float ay1 = a.getCorner().getY();
    const float ay2 = ay1 + a.getVertical();
    const float bx1 = b.getCorner().getX();
    const float bx2 = bx1 + b.getHorizontal();
    const float by1 = b.getCorner().getY();
    const float by2 = by1 + b.getVertical();
    // Closed intervals: boxes that share only an edge still overlap.
    const bool x_overlap = bx1 <= ax2 && ax1 <= bx2;
    // Rows 0 to 1 and 1 to 2 overlap, as 1 <= 1 and 0 <= 2. Both axes must overlap for the boxes
    // to meet.
    const bool y_overlap = by1 <= ay2 && ay1 <= by2;
    return x_overlap && y_overlap;
}

// Shared edges count as inside, so a box contains itself.
bool boxContainsBox(const Box& inner, const Box& outer) {
    const Vector i = inner.getCorner();
    const Vector o = outer.getCorner();
    return i.getX() >= o.getX() && i.getY() >= o.getY() &&
           i.getX() + inner.getHorizontal() <= o.getX() + outer.getHorizontal() &&
           i.getY() + inner.getVertical() <= o.getY() + outer.getVertical();
}

// Shifts only the corner and keeps the size: a corner at -0.5 placed at 10 lands on 9.5.
Box boxAt(const Box& relative, Vector position) {
    return {relative.getCorner() + position, relative.getHorizontal(), relative.getVertical()};
}

}  // namespace df
