/*
 * Builds keyboard events from a key, an action and a time; both constructors set KEYBOARD_EVENT.
 */
#include "df/EventKeyboard.h"

namespace df {

EventKeyboard::EventKeyboard() { setType(KEYBOARD_EVENT); }
EventKeyboard::EventKeyboard(Keyboard::Key key, EventKeyboardAction action, int64_t time_us)
    : m_key_val(key), m_keyboard_action(action), m_time_us(time_us) {
    setType(KEYBOARD_EVENT);
}

}  // namespace df
