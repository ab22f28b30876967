#pragma once

#include "df/Event.h"
#include "df/Keyboard.h"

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
    EventKeyboard(Keyboard::Key key, EventKeyboardAction action);

    void setKey(Keyboard::Key key) { m_key_val = key; }
    [[nodiscard]] Keyboard::Key getKey() const { return m_key_val; }
    void setKeyboardAction(EventKeyboardAction action) { m_keyboard_action = action; }
    [[nodiscard]] EventKeyboardAction getKeyboardAction() const { return m_keyboard_action; }

private:
    Keyboard::Key m_key_val = Keyboard::UNDEFINED_KEY;
    EventKeyboardAction m_keyboard_action = UNDEFINED_KEYBOARD_ACTION;
};

}  // namespace df
