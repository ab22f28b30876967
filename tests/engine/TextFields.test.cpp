/*
 * Checks, on literal byte strings, how text helpers quote a value, skip a byte-order mark, read
 * lines, parse decimals and split fields. The tests share no state; those for lines and fields
 * call repeatedly, each call going on where the last one stopped.
 */
#include "TextFields.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct QuoteCase {
    std::string text;
    std::string quoted;
};

TEST(TextFields, QuotedTextIsShortPrintableAndOneLine) {
    // In the raw strings \x09 is four visible characters, the escape expected in the output. Of
    // the bad sequences, E2 82 lacks its third byte and C0 AF is an overlong form of a slash.
    const QuoteCase cases[] = {
        {"width", "'width'"},
        {"", "''"},
        {"a\tb\rc\x7F", R"('a\x09b\x0Dc\x7F')"},
        {std::string(50, 'x'), "'" + std::string(40, 'x') + "...'"},
        // The cut never splits a character: 39 bytes, then a two-byte one that would end past 40.
        {std::string(39, 'x') + "\xC3\xA9" + "yz", "'" + std::string(39, 'x') + "...'"},
        // Bytes that would not show as themselves: not UTF-8, a C1 control, a byte-order mark.
        {"a\xFF", R"('a\xFF')"},
        {"\xE2\x82", R"('\xE2\x82')"},
        {"\xC0\xAF", R"('\xC0\xAF')"},
        {"\xC2\x85x", R"('\xC2\x85x')"},
        {"\xEF\xBB\xBFkey", R"('\xEF\xBB\xBFkey')"},
        // Printable characters beyond ASCII stay as they are.
        {"gr\xC3\xA9y \xE2\x86\x90", "'gr\xC3\xA9y \xE2\x86\x90'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(df::quoted(c.text), c.quoted) << c.text;
    }
}

TEST(TextFields, OnlyAByteOrderMarkAtTheVeryStartIsSkipped) {
    // The literal is split because a is a hexadecimal digit and would otherwise be read as part of
    // the \xBF escape.
    EXPECT_EQ(df::skipByteOrderMark("\xEF\xBB\xBF"
                                    "a = 1"),
              "a = 1");
    EXPECT_EQ(df::skipByteOrderMark("\xEF\xBB\xBF\xEF\xBB\xBF"), "\xEF\xBB\xBF");
    EXPECT_EQ(df::skipByteOrderMark(" \xEF\xBB\xBF"), " \xEF\xBB\xBF");
    EXPECT_EQ(df::skipByteOrderMark("\xEF\xBB"), "\xEF\xBB");

    df::LineReader lines("\xEF\xBB\xBFone\r\n\xEF\xBB\xBFtwo\n");
    std::string_view line;
    ASSERT_TRUE(lines.next(line));
    EXPECT_EQ(line, "one");
    ASSERT_TRUE(lines.next(line));
    EXPECT_EQ(line, "\xEF\xBB\xBFtwo");
    EXPECT_EQ(lines.number(), 2);
    EXPECT_FALSE(lines.next(line));
}

TEST(TextFields, DecimalsRefuseSignsSpacesAndOverflow) {
    EXPECT_EQ(df::parseDecimal("0042", false), 42);
    // Its magnitude is one more than INT64_MAX, so parsing the digits first and negating
    // afterwards would overflow.
    EXPECT_EQ(df::parseDecimal("-9223372036854775808", true), INT64_MIN);
    EXPECT_EQ(df::parseDecimal("9223372036854775807", false), INT64_MAX);
    for (const char* bad : {"", "-", "+1", " 1", "1 ", "9223372036854775808", "-1", "1e3"}) {
        EXPECT_FALSE(df::parseDecimal(bad, false).has_value()) << bad;
    }
    EXPECT_FALSE(df::parseDecimal("-9223372036854775809", true).has_value());
}

TEST(TextFields, FieldsAreSplitBySpacesTabsAndCarriageReturns) {
    std::string_view rest = "  12\tpress \r Left\r";
    EXPECT_EQ(df::takeField(rest), "12");
    EXPECT_EQ(df::takeField(rest), "press");
    EXPECT_EQ(df::takeField(rest), "Left");
    // Only the carriage return is left, so an empty field means the line is used up.
    EXPECT_EQ(df::takeField(rest), "");
}

}  // namespace
