#pragma once

#include <string>

namespace df {

/// One picture of a sprite: width × height characters, row by row; a space is transparent.
class Frame {
public:
    Frame() = default;
    /// cells must hold exactly width × height code points.
    Frame(int width, int height, std::u32string cells);

    [[nodiscard]] int getWidth() const { return m_width; }
    [[nodiscard]] int getHeight() const { return m_height; }
    /// The code point at column x, row y, both from 0; a space outside the frame.
    [[nodiscard]] char32_t at(int x, int y) const;
    [[nodiscard]] const std::u32string& getCells() const { return m_cells; }

private:
    int m_width = 0;
    int m_height = 0;
    std::u32string m_cells;
};

}  // namespace df
