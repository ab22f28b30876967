#pragma once

#include "df/Keyboard.h"

#include <array>
#include <vector>

namespace df {

/// The physical control that holds an engine key down: a keyboard key (source 0, code the
/// physical key) or a pad's button or axis half (source 1 + the pad's number).
struct KeyHolder {
    int source = 0;
    int code = 0;
    bool operator==(const KeyHolder&) const = default;
};

/// Merges the physical controls behind each engine key: the key goes down when the first of them
/// does and up when the last lets go, so one key never sees two presses from two controls. A key
/// with a single control behaves exactly as that control does, repeats included.
class KeyMerger {
public:
    /// holder went down; whether the engine key's press is delivered.
    bool press(Keyboard::Key key, KeyHolder holder);
    /// holder let go; whether the engine key's release is delivered.
    bool release(Keyboard::Key key, KeyHolder holder);
    /// Nothing holds any key (the window lost the focus).
    void clear();

private:
    std::array<std::vector<KeyHolder>, Keyboard::KEY_COUNT> m_holders;
};

}  // namespace df
