/*
 * Holds a grid of code points stored row by row, checked against its size when built and read with
 * bounds checks.
 */
#include "df/Frame.h"

#include <cassert>
#include <cstdint>
#include <utility>

namespace df {

Frame::Frame(int width, int height, std::u32string cells) {
    const bool fits =
        width >= 0 && height >= 0 &&
        static_cast<std::int64_t>(width) * height == static_cast<std::int64_t>(cells.size());
    assert(fits && "a frame's cells must hold exactly width x height code points");
    if (!fits) {
        return;  // stays an empty frame, which no sprite with a real size accepts
    }
    m_width = width;
    m_height = height;
    m_cells = std::move(cells);
}

char32_t Frame::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return U' ';
    }
    // In a frame 4 wide, x 1 and y 2 is cell 2 * 4 + 1 = 9.
    return m_cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                   static_cast<std::size_t>(x)];
}

}  // namespace df
