#pragma once

#include "df/Event.h"
#include "df/Keyboard.h"

#include <cstdint>

namespace df {

inline constexpr char KEYBOARD_EVENT[] = "df-keyboard";

/// What happened to a key; the numeric values are part of the public API.
enum EventKeyboardAction {
    UNDEFINED_KEYBOARD_ACTION = -1,
    KEY_PRESSED = 0,   ///< the key went down since the last step
    KEY_RELEASED = 1,  ///< the key went up since the last step
    KEY_DOWN = 2,      ///< the key is held down at this step
};

/// A key press, release or hold, sent in the input phase to objects interested in KEYBOARD_EVENT.
class EventKeyboard : public Event {
public:
    EventKeyboard();
    EventKeyboard(Keyboard::Key key, EventKeyboardAction action, int64_t time_us = 0);

    void setKey(Keyboard::Key key) { m_key_val = key; }
    [[nodiscard]] Keyboard::Key getKey() const { return m_key_val; }
    void setKeyboardAction(EventKeyboardAction action) { m_keyboard_action = action; }
    [[nodiscard]] EventKeyboardAction getKeyboardAction() const { return m_keyboard_action; }
    void setTime(int64_t time_us) { m_time_us = time_us; }
    /// When the engine read the press or release from the window (or script), in microseconds of
    /// the engine clock (GameManager::getTime's time line). In a window the input is also read
    /// while the loop waits between steps and frames (as it arrives on X11, at least every 2 ms
    /// elsewhere), so this is within a few milliseconds of the key's own moment; under the
    /// virtual clock a scripted event carries its step's time. A held-key event carries the time
    /// of the press that holds the key. Delivery is unchanged: a key read while the loop waited
    /// arrives in the next step's input phase, in window order.
    [[nodiscard]] int64_t getTime() const { return m_time_us; }

private:
    Keyboard::Key m_key_val = Keyboard::UNDEFINED_KEY;
    EventKeyboardAction m_keyboard_action = UNDEFINED_KEYBOARD_ACTION;
    int64_t m_time_us = 0;
};

}  // namespace df
