/*
 * Exercises the UTF-8 decoder and encoder against each other and against fixed byte sequences.
 * decodeUtf8 takes a whole string and gives all of it or nothing, decodeUtf8At takes one character
 * and advances a position, and appendUtf8 writes one character at the end of a string. The cases
 * sit at the edges where the encoded length changes or a value stops being legal, and one test
 * runs through every scalar value.
 */
#include "Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(Utf8, DecodesEachLengthAtItsLimits) {
    // Pairs hold the lowest and highest value of each encoded length, plus U+D7FF and U+E000, the
    // neighbours of the surrogate gap. NUL is built with a count because a literal would give an
    // empty string.
    const std::vector<std::pair<std::string, char32_t>> cases = {
        {std::string(1, '\0'), U'\0'},
        {"\x7F", U'\x7F'},
        {"\xC2\x80", U'\u0080'},
        {"\xDF\xBF", U'\u07FF'},
        {"\xE0\xA0\x80", U'\u0800'},
        {"\xED\x9F\xBF", U'\uD7FF'},
        {"\xEE\x80\x80", U'\uE000'},
        {"\xEF\xBF\xBF", U'\uFFFF'},
        {"\xF0\x90\x80\x80", U'\U00010000'},
        {"\xF4\x8F\xBF\xBF", U'\U0010FFFF'},
    };
    for (const auto& [bytes, cp] : cases) {
        std::u32string out;
        ASSERT_TRUE(df::decodeUtf8(bytes, out)) << static_cast<unsigned>(cp);
        EXPECT_EQ(out, std::u32string(1, cp));
        std::string encoded;
        // The same pair is checked in the other direction, so the encoder must pick the shortest
        // form.
        df::appendUtf8(encoded, cp);
        EXPECT_EQ(encoded, bytes) << static_cast<unsigned>(cp);
    }
}

TEST(Utf8, RefusesMalformedSequences) {
    for (const std::string bytes : {
             "\x80",              // continuation byte with no lead
             "\xBF",              //
             "\xC0\x80",          // overlong NUL
             "\xC1\xBF",          // overlong two-byte form
             "\xE0\x9F\xBF",      // overlong three-byte form
             "\xF0\x8F\xBF\xBF",  // overlong four-byte form
             "\xED\xA0\x80",      // first surrogate
             "\xED\xBF\xBF",      // last surrogate
             "\xF4\x90\x80\x80",  // U+110000
             "\xF5\x80\x80\x80",  // lead byte only used past U+10FFFF
             "\xFF",              //
             "\xC3",              // truncated at the end
             "\xE2\x82",          //
             "\xF0\x9F\x98",      //
             "\xC3(",             // lead followed by a non-continuation byte
             "\xE2\x28\xA1",      //
         }) {
        std::u32string out = U"stale";
        // The valid "ok" in front means two characters could be decoded before the error. The
        // output must still end up empty, without them and without the stale text.
        EXPECT_FALSE(df::decodeUtf8("ok" + bytes + "ok", out)) << testing::PrintToString(bytes);
        EXPECT_TRUE(out.empty());
    }
}

TEST(Utf8, DecodesStepByStep) {
    const std::string text = "a\xC3\xA9\xE2\x86\x92\xF0\x9F\x98\x80";
    std::size_t pos = 0;
    char32_t cp = 0;
    std::u32string seen;
    std::vector<std::size_t> positions;
    while (pos < text.size()) {
        ASSERT_TRUE(df::decodeUtf8At(text, pos, cp));
        seen.push_back(cp);
        positions.push_back(pos);
    }
    EXPECT_EQ(seen, U"a\u00E9\u2192\U0001F600");
    // Each position is the start of the next character: lengths 1, 2, 3 and 4 add up to 1, 3, 6
    // and 10.
    EXPECT_EQ(positions, (std::vector<std::size_t>{1, 3, 6, 10}));

    // Decoding starts at the lead byte E2, which needs two more bytes and has one. A failed call
    // must leave both the position and the character as they were.
    pos = 1;
    cp = U'x';
    EXPECT_FALSE(df::decodeUtf8At("a\xE2\x86", pos, cp));
    EXPECT_EQ(pos, 1U);
    EXPECT_EQ(cp, U'x');

    // A view that ends inside a sequence is truncated even though the bytes after it would fit.
    const std::string_view cut = std::string_view("\xE2\x86\x92").substr(0, 2);
    pos = 0;
    EXPECT_FALSE(df::decodeUtf8At(cut, pos, cp));
    std::u32string out;
    EXPECT_FALSE(df::decodeUtf8(cut, out));
}

TEST(Utf8, RoundTripsEveryScalarValue) {
    std::string all;
    std::u32string expected;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        // Surrogates have no UTF-8 form, so 2,048 of the 1,114,112 values are left out.
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            continue;
        }
        df::appendUtf8(all, cp);
        expected.push_back(cp);
    }
    std::u32string decoded;
    ASSERT_TRUE(df::decodeUtf8(all, decoded));
    // Compared inside EXPECT_TRUE so that a failure does not print two strings of over a million
    // characters.
    EXPECT_TRUE(decoded == expected);
}

TEST(Utf8, EncodesValuesWithoutAFormAsTheReplacementCharacter) {
    for (const char32_t cp : {U'\xD800', U'\xDFFF', static_cast<char32_t>(0x110000),
                              static_cast<char32_t>(0xFFFFFFFF)}) {
        std::string out = "x";
        df::appendUtf8(out, cp);
        // EF BF BD is U+FFFD. It is added after the existing "x", so the encoder appends even for
        // a value it cannot encode.
        EXPECT_EQ(out, "x\xEF\xBF\xBD") << static_cast<unsigned>(cp);
    }
}

}  // namespace
