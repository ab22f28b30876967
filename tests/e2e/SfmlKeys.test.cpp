/*
 * Checks the translation of SFML key codes to engine keys from both directions. One test runs the
 * whole range of SFML codes through `fromSfmlKey` and counts how often each engine key comes out.
 * Two swapped keys would still give the right counts, so another test compares chosen pairs by
 * name. The last one covers codes that must give UNDEFINED_KEY.
 */
#include "platform/sfml/SfmlKeys.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using df::Keyboard::Key;

// Each engine key must come from exactly one SFML key: a missing row makes the key dead in a
// window, a duplicate lets one physical key release another that is still held.
TEST(SfmlKeys, EveryEngineKeyComesFromExactlyOneSfmlKey) {
    // Indexed by engine key; the braces start each count at zero.
    std::array<int, df::Keyboard::KEY_COUNT> sources{};
    for (int code = 0; code < sf::Keyboard::KeyCount; ++code) {
        const Key key = df::fromSfmlKey(static_cast<sf::Keyboard::Key>(code));
        if (key != df::Keyboard::UNDEFINED_KEY) {
            // These stop the test at a key out of range, before it is used as an index below.
            ASSERT_GE(key, 0);
            ASSERT_LT(key, df::Keyboard::KEY_COUNT);
            ++sources[static_cast<std::size_t>(key)];
        }
    }
    // UNDEFINED_KEY is not counted above, so this can pass only if its value lies outside this
    // range.
    for (int k = 0; k < df::Keyboard::KEY_COUNT; ++k) {
        EXPECT_EQ(sources[static_cast<std::size_t>(k)], 1)
            << "engine key " << k << " (" << df::Keyboard::keyName(static_cast<Key>(k)) << ")";
    }
}

TEST(SfmlKeys, MapsKeysWhoseCodesArePublic) {
    struct Case {
        sf::Keyboard::Key sfml;
        Key engine;
    };
    const Case cases[] = {
        {sf::Keyboard::Left, df::Keyboard::LEFTARROW},
        {sf::Keyboard::Right, df::Keyboard::RIGHTARROW},
        {sf::Keyboard::Up, df::Keyboard::UPARROW},
        {sf::Keyboard::Down, df::Keyboard::DOWNARROW},
        {sf::Keyboard::A, df::Keyboard::A},
        {sf::Keyboard::P, df::Keyboard::P},
        {sf::Keyboard::Q, df::Keyboard::Q},
        {sf::Keyboard::Z, df::Keyboard::Z},
        {sf::Keyboard::Num1, df::Keyboard::NUM1},
        {sf::Keyboard::Num9, df::Keyboard::NUM9},
        {sf::Keyboard::Num0, df::Keyboard::NUM0},
        {sf::Keyboard::Numpad0, df::Keyboard::NUMPAD0},
        {sf::Keyboard::Numpad9, df::Keyboard::NUMPAD9},
        {sf::Keyboard::Enter, df::Keyboard::RETURN},
        {sf::Keyboard::Hyphen, df::Keyboard::MINUS},
        {sf::Keyboard::Add, df::Keyboard::PLUS},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(df::fromSfmlKey(c.sfml), c.engine) << "SFML key " << static_cast<int>(c.sfml);
    }
}

// Unknown and KeyCount lie just outside the codes counted in the first test. Subtract is ignored
// although Add gives PLUS, because MINUS comes from Hyphen.
TEST(SfmlKeys, IgnoresKeysTheEngineDoesNotHave) {
    for (const sf::Keyboard::Key key :
         {sf::Keyboard::Unknown, sf::Keyboard::LSystem, sf::Keyboard::Menu, sf::Keyboard::Subtract,
          sf::Keyboard::F13, sf::Keyboard::KeyCount}) {
        EXPECT_EQ(df::fromSfmlKey(key), df::Keyboard::UNDEFINED_KEY)
            << "SFML key " << static_cast<int>(key);
    }
}

}  // namespace
