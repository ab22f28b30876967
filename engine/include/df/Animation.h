#pragma once

#include "df/Vector.h"

#include <string>
#include <utility>

namespace df {

class Sprite;

/// An object's place in its sprite's frames: the frame index and how many draws it has shown it.
class Animation {
public:
    Animation() = default;

    /// Sets the sprite (not owned; may be null) and starts again at frame 0.
    void setSprite(const Sprite* sprite);
    [[nodiscard]] const Sprite* getSprite() const { return m_p_sprite; }
    void setName(std::string name) { m_name = std::move(name); }
    [[nodiscard]] const std::string& getName() const { return m_name; }
    void setIndex(int index) { m_index = index; }
    [[nodiscard]] int getIndex() const { return m_index; }
    void setSlowdownCount(int count) { m_slowdown_count = count; }
    [[nodiscard]] int getSlowdownCount() const { return m_slowdown_count; }

    /// Draws the current frame centred on position (view cells) and counts the draw; after every
    /// slowdown-many draws the next frame comes up. Returns 0, or -1 without a sprite.
    int draw(Vector position);

private:
    const Sprite* m_p_sprite = nullptr;
    std::string m_name;
    int m_index = 0;
    int m_slowdown_count = 0;
};

}  // namespace df
