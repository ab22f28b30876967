#pragma once

#include "df/Color.h"
#include "df/Frame.h"

#include <string>
#include <utility>
#include <vector>

namespace df {

/// A sequence of same-sized frames with a colour and an animation slowdown. Owned by the resource
/// manager; objects refer to it by pointer for as long as it stays loaded.
class Sprite {
public:
    Sprite(int width, int height, int slowdown, Color color);

    [[nodiscard]] int getWidth() const { return m_width; }
    [[nodiscard]] int getHeight() const { return m_height; }
    /// Draws an animation shows each frame before moving on; 0 means the frame never advances.
    [[nodiscard]] int getSlowdown() const { return m_slowdown; }
    [[nodiscard]] Color getColor() const { return m_color; }
    [[nodiscard]] int getFrameCount() const { return static_cast<int>(m_frames.size()); }
    [[nodiscard]] const std::string& getLabel() const { return m_label; }
    void setLabel(std::string label) { m_label = std::move(label); }

    /// Adds a frame; it must have the sprite's width and height. Returns 0, or -1 when it does not.
    int addFrame(Frame frame);
    /// The frame at index, or an empty frame when the index is out of range.
    [[nodiscard]] const Frame& getFrame(int index) const;

private:
    int m_width;
    int m_height;
    int m_slowdown;
    Color m_color;
    std::string m_label;
    std::vector<Frame> m_frames;
};

}  // namespace df
