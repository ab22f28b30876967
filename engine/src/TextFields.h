#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace df {

/// The engine's text files quote at most this many bytes of a bad value in a message.
inline constexpr std::size_t MAX_QUOTED_BYTES = 40;

/// The text for a message, with every byte that would not show as itself written as \xNN:
/// control characters, bytes that are not valid UTF-8, and a byte-order mark (\xEF\xBB\xBF),
/// which is invisible. When that is longer than MAX_QUOTED_BYTES it is cut short between
/// characters and ends in "...".
[[nodiscard]] std::string escaped(std::string_view s);
/// escaped(s) in single quotes.
[[nodiscard]] std::string quoted(std::string_view s);

/// The UTF-8 byte-order mark that some editors write at the very start of a text file.
inline constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
/// The text without a byte-order mark at its very start; one anywhere else is left in place.
[[nodiscard]] std::string_view skipByteOrderMark(std::string_view text);

/// Takes the next field, separated by spaces, tabs or a carriage return, off the front of rest;
/// empty when none is left.
std::string_view takeField(std::string_view& rest);

/// Plain decimal digits, with a leading '-' only when negative_allowed; no spaces, no '+'.
/// Overflow is refused, however many digits there are.
[[nodiscard]] std::optional<int64_t> parseDecimal(std::string_view s, bool negative_allowed);

/// A whole number read for a setting that clamps: the value within low..high, and whether the
/// text said something outside (then value is the nearer end).
struct ClampedNumber {
    int64_t value = 0;
    bool clamped = false;
};
/// Plain decimal digits with an optional leading '-', of any length: a number past what 64 bits
/// hold is still a whole number, only further out of range. Nothing when s is not one.
[[nodiscard]] std::optional<ClampedNumber> parseClamped(std::string_view s, int64_t low,
                                                        int64_t high);

/// Hands out the lines of a text one at a time, numbered from 1. Lines end at '\n', with a '\r'
/// before it dropped; a final '\n' does not start another line. A byte-order mark at the start
/// of the text is skipped.
class LineReader {
public:
    explicit LineReader(std::string_view text) : m_text(skipByteOrderMark(text)) {}

    /// The next line, or false when the text is used up.
    bool next(std::string_view& line);
    /// The number of the line last handed out.
    [[nodiscard]] int number() const { return m_number; }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_number = 0;
};

}  // namespace df
