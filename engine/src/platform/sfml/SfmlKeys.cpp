/*
 * Turns SFML key codes into engine keys by a table lookup. KEY_PAIRS is the list to edit; at
 * compile time it is spread into KEY_TABLE, which has one slot per SFML code, and fromSfmlKey
 * checks the range before it reads a slot. A code without a row and a code out of range both give
 * UNDEFINED_KEY, for which SfmlInput queues no transition.
 */
#include "platform/sfml/SfmlKeys.h"

#include <array>
#include <cstddef>
#include <utility>

namespace df {

namespace {

namespace K = Keyboard;
using S = sf::Keyboard;

// One row per engine key. The numeric keypad's Add is the engine's only plus key; Subtract,
// Multiply, Divide, the system keys, Menu and F13 to F15 have no engine key and are ignored.
constexpr std::pair<sf::Keyboard::Key, Keyboard::Key> KEY_PAIRS[] = {
    {S::Space, K::SPACE},
    {S::Enter, K::RETURN},
    {S::Escape, K::ESCAPE},
    {S::Tab, K::TAB},
    {S::Left, K::LEFTARROW},
    {S::Right, K::RIGHTARROW},
    {S::Up, K::UPARROW},
    {S::Down, K::DOWNARROW},
    {S::Pause, K::PAUSE},
    {S::Hyphen, K::MINUS},
    {S::Add, K::PLUS},
    {S::Tilde, K::TILDE},
    {S::Period, K::PERIOD},
    {S::Comma, K::COMMA},
    {S::Slash, K::SLASH},
    {S::LControl, K::LEFTCONTROL},
    {S::RControl, K::RIGHTCONTROL},
    {S::LShift, K::LEFTSHIFT},
    {S::RShift, K::RIGHTSHIFT},
    {S::F1, K::F1},
    {S::F2, K::F2},
    {S::F3, K::F3},
    {S::F4, K::F4},
    {S::F5, K::F5},
    {S::F6, K::F6},
    {S::F7, K::F7},
    {S::F8, K::F8},
    {S::F9, K::F9},
    {S::F10, K::F10},
    {S::F11, K::F11},
    {S::F12, K::F12},
    {S::Backspace, K::BACKSPACE},
    {S::Insert, K::INSERT},
    {S::Delete, K::DELETEKEY},
    {S::Home, K::HOME},
    {S::End, K::END},
    {S::A, K::A},
    {S::B, K::B},
    {S::C, K::C},
    {S::D, K::D},
    {S::E, K::E},
    {S::F, K::F},
    {S::G, K::G},
    {S::H, K::H},
    {S::I, K::I},
    {S::J, K::J},
    {S::K, K::K},
    {S::L, K::L},
    {S::M, K::M},
    {S::N, K::N},
    {S::O, K::O},
    {S::P, K::P},
    {S::Q, K::Q},
    {S::R, K::R},
    {S::S, K::S},
    {S::T, K::T},
    {S::U, K::U},
    {S::V, K::V},
    {S::W, K::W},
    {S::X, K::X},
    {S::Y, K::Y},
    {S::Z, K::Z},
    {S::Num1, K::NUM1},
    {S::Num2, K::NUM2},
    {S::Num3, K::NUM3},
    {S::Num4, K::NUM4},
    {S::Num5, K::NUM5},
    {S::Num6, K::NUM6},
    {S::Num7, K::NUM7},
    {S::Num8, K::NUM8},
    {S::Num9, K::NUM9},
    {S::Num0, K::NUM0},
    {S::Numpad0, K::NUMPAD0},
    {S::Numpad1, K::NUMPAD1},
    {S::Numpad2, K::NUMPAD2},
    {S::Numpad3, K::NUMPAD3},
    {S::Numpad4, K::NUMPAD4},
    {S::Numpad5, K::NUMPAD5},
    {S::Numpad6, K::NUMPAD6},
    {S::Numpad7, K::NUMPAD7},
    {S::Numpad8, K::NUMPAD8},
    {S::Numpad9, K::NUMPAD9},
    {S::PageUp, K::PAGEUP},
    {S::PageDown, K::PAGEDOWN},
    {S::LAlt, K::LEFTALT},
    {S::RAlt, K::RIGHTALT},
    {S::Semicolon, K::SEMICOLON},
    {S::Quote, K::QUOTE},
    {S::Equal, K::EQUAL},
    {S::Backslash, K::BACKSLASH},
    {S::LBracket, K::LEFTBRACKET},
    {S::RBracket, K::RIGHTBRACKET},
};

// Indexed by SFML key code, so a key event costs one array read.
constexpr auto KEY_TABLE = [] {
    std::array<Keyboard::Key, S::KeyCount> table{};
    // Marks each slot as unmapped before the rows go in: a key with no row must read as
    // UNDEFINED_KEY, which a zeroed slot need not mean.
    table.fill(K::UNDEFINED_KEY);
    for (const auto& [sfml_key, df_key] : KEY_PAIRS) {
        // The order of the rows does not matter unless two name the same SFML key, when the later
        // one wins. A row for sf::Keyboard::Unknown, which is -1, would index far outside the
        // array and so fail to compile.
        table[static_cast<std::size_t>(sfml_key)] = df_key;
    }
    return table;
}();

}  // namespace

Keyboard::Key fromSfmlKey(sf::Keyboard::Key key) {
    // SFML reports a key it cannot identify as Unknown, -1, which the cast below would turn into a
    // huge index. KeyCount is one past the last real code.
    if (key < 0 || key >= S::KeyCount) {
        return K::UNDEFINED_KEY;
    }
    return KEY_TABLE[static_cast<std::size_t>(key)];
}

}  // namespace df
