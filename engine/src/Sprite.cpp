#include "df/Sprite.h"

#include <utility>

namespace df {

Sprite::Sprite(int width, int height, int slowdown, Color color)
    : m_width(width), m_height(height), m_slowdown(slowdown), m_color(color) {}

int Sprite::addFrame(Frame frame) {
    if (frame.getWidth() != m_width || frame.getHeight() != m_height) {
        return -1;
    }
    m_frames.push_back(std::move(frame));
    return 0;
}

const Frame& Sprite::getFrame(int index) const {
    // Handed out for bad indices so callers always get something they can draw (nothing).
    static const Frame EMPTY;
    if (index < 0 || index >= getFrameCount()) {
        return EMPTY;
    }
    return m_frames[static_cast<std::size_t>(index)];
}

}  // namespace df
