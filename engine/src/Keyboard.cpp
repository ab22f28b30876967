#include "df/Keyboard.h"

#include <array>

namespace df::Keyboard {

namespace {

// Indexed by key code. The keys players and scripts use most get short mixed-case names; the
// rest keep their enum spelling so a script writer can read them straight off the header.
constexpr std::array<std::string_view, KEY_COUNT> KEY_NAMES = {
    "Space",   // SPACE
    "Return",  // RETURN
    "Escape",  // ESCAPE
    "Tab",     // TAB
    "Left",    // LEFTARROW
    "Right",   // RIGHTARROW
    "Up",      // UPARROW
    "Down",    // DOWNARROW
    "PAUSE",
    "MINUS",
    "PLUS",
    "TILDE",
    "PERIOD",
    "COMMA",
    "SLASH",
    "LEFTCONTROL",
    "RIGHTCONTROL",
    "LEFTSHIFT",
    "RIGHTSHIFT",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "BACKSPACE",
    "INSERT",
    "DELETEKEY",
    "HOME",
    "END",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "0",  // NUM1..NUM9, then NUM0
    "Numpad0",
    "Numpad1",
    "Numpad2",
    "Numpad3",
    "Numpad4",
    "Numpad5",
    "Numpad6",
    "Numpad7",
    "Numpad8",
    "Numpad9",
    "PAGEUP",
    "PAGEDOWN",
    "LEFTALT",
    "RIGHTALT",
    "SEMICOLON",
    "QUOTE",
    "EQUAL",
    "BACKSLASH",
    "LEFTBRACKET",
    "RIGHTBRACKET",
};

// Spot checks that the table lines up with the enum where it is easiest to slip.
static_assert(KEY_NAMES[LEFTARROW] == "Left" && KEY_NAMES[DOWNARROW] == "Down");
static_assert(KEY_NAMES[F12] == "F12" && KEY_NAMES[BACKSPACE] == "BACKSPACE");
static_assert(KEY_NAMES[A] == "A" && KEY_NAMES[Z] == "Z");
static_assert(KEY_NAMES[NUM1] == "1" && KEY_NAMES[NUM9] == "9" && KEY_NAMES[NUM0] == "0");
static_assert(KEY_NAMES[NUMPAD0] == "Numpad0" && KEY_NAMES[NUMPAD9] == "Numpad9");
static_assert(KEY_NAMES[PAGEUP] == "PAGEUP" && KEY_NAMES[RIGHTBRACKET] == "RIGHTBRACKET");

}  // namespace

std::string_view keyName(Key key) {
    if (key < 0 || key >= KEY_COUNT) {
        return {};
    }
    return KEY_NAMES[static_cast<std::size_t>(key)];
}

std::optional<Key> keyFromName(std::string_view name) {
    for (std::size_t i = 0; i < KEY_NAMES.size(); ++i) {
        if (KEY_NAMES[i] == name) {
            return static_cast<Key>(i);
        }
    }
    return std::nullopt;
}

}  // namespace df::Keyboard
