/*
 * Draws a sprite's current frame centred on a position and steps through its frames by counting
 * draws rather than measuring time.
 */
#include "df/Animation.h"

#include "df/DisplayManager.h"
#include "df/Sprite.h"

namespace df {

// Restarting both counters gives the new sprite's first frame its full number of draws.
void Animation::setSprite(const Sprite* sprite) {
    m_p_sprite = sprite;
    m_index = 0;
    m_slowdown_count = 0;
}

int Animation::draw(Vector position) {
    // An empty sprite is refused too, since the modulo below would otherwise divide by zero.
    if (m_p_sprite == nullptr || m_p_sprite->getFrameCount() == 0) {
        return -1;
    }
    const int frames = m_p_sprite->getFrameCount();
    if (m_index < 0 || m_index >= frames) {
        m_index = 0;
    }
    const Frame& frame = m_p_sprite->getFrame(m_index);
    const int w = frame.getWidth();
    const int h = frame.getHeight();
    // Character centres sit symmetrically about the position, so the frame is centred on it.
    const float left = position.getX() - static_cast<float>(w) / 2.0F + 0.5F;
    // At y 10, a height of 3 puts rows at 9, 10 and 11; a height of 4 puts them at 8.5 to 11.5.
    const float top = position.getY() - static_cast<float>(h) / 2.0F + 0.5F;
    const Color color = m_p_sprite->getColor();
    const DisplayManager& dm = DM();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const char32_t ch = frame.at(x, y);
            if (ch != U' ') {
                dm.drawCh(Vector(left + static_cast<float>(x), top + static_cast<float>(y)), ch,
                          color);
            }
        }
    }
    const int slowdown = m_p_sprite->getSlowdown();
    // With slowdown 3 the index moves on after the third draw, wrapping from last to first; 0
    // short-circuits, so the count stays put too.
    if (slowdown > 0 && ++m_slowdown_count >= slowdown) {
        m_slowdown_count = 0;
        m_index = (m_index + 1) % frames;
    }
    return 0;
}

}  // namespace df
