/*
 * Checks the table that links key codes, key names and script text. keyName turns a code into a
 * name and keyFromName turns it back, giving an empty optional for an unknown name; the tests run
 * both directions against each other and against fixed lists. Input scripts use these names, and
 * the codes decide the order in which held keys are reported.
 */
#include "df/Keyboard.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using df::Keyboard::Key;
using df::Keyboard::keyFromName;
using df::Keyboard::keyName;

// Walks the codes from 0 up to, but not including, KEY_COUNT, so a key added without a name fails
// here. The set drops duplicates: if two keys shared a name, it would end up smaller than
// KEY_COUNT.
TEST(Keyboard, EveryKeyHasANameThatLeadsBackToIt) {
    std::set<std::string_view> names;
    for (int code = 0; code < df::Keyboard::KEY_COUNT; ++code) {
        const auto key = static_cast<Key>(code);
        const std::string_view name = keyName(key);
        EXPECT_FALSE(name.empty()) << "key " << code;
        EXPECT_EQ(keyFromName(name), key) << "key " << code << " named " << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(df::Keyboard::KEY_COUNT));
}

// Inserting a key in the middle of the enum would shift the codes after it and fail here. The main
// digits run from 1 to 9 as 62 to 70, with 0 last at 71.
TEST(Keyboard, KeepsThePublishedCodes) {
    const std::vector<std::pair<Key, int>> codes = {
        {df::Keyboard::LEFTARROW, 4}, {df::Keyboard::RIGHTARROW, 5}, {df::Keyboard::UPARROW, 6},
        {df::Keyboard::DOWNARROW, 7}, {df::Keyboard::A, 36},         {df::Keyboard::P, 51},
        {df::Keyboard::Q, 52},        {df::Keyboard::Z, 61},         {df::Keyboard::NUM1, 62},
        {df::Keyboard::NUM9, 70},     {df::Keyboard::NUM0, 71},
    };
    for (const auto& [key, code] : codes) {
        EXPECT_EQ(static_cast<int>(key), code) << keyName(key);
    }
}

TEST(Keyboard, UsesTheScriptNames) {
    const std::vector<std::pair<std::string_view, Key>> names = {
        {"A", df::Keyboard::A},
        {"P", df::Keyboard::P},
        {"Z", df::Keyboard::Z},
        {"0", df::Keyboard::NUM0},
        {"1", df::Keyboard::NUM1},
        {"9", df::Keyboard::NUM9},
        {"Numpad0", df::Keyboard::NUMPAD0},
        {"Numpad1", df::Keyboard::NUMPAD1},
        {"Numpad9", df::Keyboard::NUMPAD9},
        {"Left", df::Keyboard::LEFTARROW},
        {"Right", df::Keyboard::RIGHTARROW},
        {"Up", df::Keyboard::UPARROW},
        {"Down", df::Keyboard::DOWNARROW},
        {"Space", df::Keyboard::SPACE},
        {"Return", df::Keyboard::RETURN},
        {"Escape", df::Keyboard::ESCAPE},
        {"Tab", df::Keyboard::TAB},
        {"BACKSPACE", df::Keyboard::BACKSPACE},
        {"F", df::Keyboard::F},
        {"F1", df::Keyboard::F1},
        {"F12", df::Keyboard::F12},
        {"LEFTSHIFT", df::Keyboard::LEFTSHIFT},
        {"PAGEUP", df::Keyboard::PAGEUP},
        {"DELETEKEY", df::Keyboard::DELETEKEY},
        {"RIGHTBRACKET", df::Keyboard::RIGHTBRACKET},
    };
    // Both directions are checked, so a name cannot be a mere alias that keyFromName accepts but
    // keyName never gives.
    for (const auto& [name, key] : names) {
        EXPECT_EQ(keyFromName(name), key) << name;
        EXPECT_EQ(keyName(key), name) << name;
    }
}

// Matching is exact: case, surrounding spaces and extra digits all count. An enumerator's name
// fails where the key has a different script name, as with LEFTARROW and "Left".
TEST(Keyboard, KnowsNoOtherNames) {
    for (const std::string_view name :
         {"", "a", "left", "LEFT", "LEFTARROW", "SPACE", "NUM1", "NUMPAD1", "numpad1", "Numpad10",
          "10", "F13", "A ", " A", "UNDEFINED_KEY", "KEY_COUNT"}) {
        EXPECT_EQ(keyFromName(name), std::nullopt) << "'" << name << "'";
    }
}

// Covers values below and above the valid codes, including KEY_COUNT itself, which is one past the
// last key. The answer is an empty name.
TEST(Keyboard, NamesNothingOutsideTheKeys) {
    EXPECT_EQ(keyName(df::Keyboard::UNDEFINED_KEY), "");
    EXPECT_EQ(keyName(df::Keyboard::KEY_COUNT), "");
    EXPECT_EQ(keyName(static_cast<Key>(-7)), "");
    EXPECT_EQ(keyName(static_cast<Key>(100)), "");
}

}  // namespace
