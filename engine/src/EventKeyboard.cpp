#include "df/EventKeyboard.h"

namespace df {

EventKeyboard::EventKeyboard() { setType(KEYBOARD_EVENT); }
EventKeyboard::EventKeyboard(Keyboard::Key key, EventKeyboardAction action)
    : m_key_val(key), m_keyboard_action(action) {
    setType(KEYBOARD_EVENT);
}

}  // namespace df
