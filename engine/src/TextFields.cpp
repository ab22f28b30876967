#include "TextFields.h"

#include "Utf8.h"

#include <limits>

namespace df {

namespace {

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

std::string escaped(std::string_view s) {
    // Whatever would not show as itself is written as \xNN, so a message stays one printable
    // line of the log that says exactly which bytes the file holds. At most MAX_QUOTED_BYTES of
    // that are shown, cut between characters.
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string shown;
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t start = pos;
        char32_t cp = 0;
        const bool valid = decodeUtf8At(s, pos, cp);
        if (!valid) {
            pos = start + 1;  // not UTF-8: one byte at a time
        }
        const std::string_view bytes = s.substr(start, pos - start);
        std::string piece;
        if (!valid || cp < 0x20U || (cp >= 0x7FU && cp <= 0x9FU) || cp == 0xFEFFU) {
            for (const char c : bytes) {
                const auto byte = static_cast<unsigned char>(c);
                piece += "\\x";
                piece += HEX[byte >> 4U];
                piece += HEX[byte & 0xFU];
            }
        } else {
            piece = bytes;
        }
        if (shown.size() + piece.size() > MAX_QUOTED_BYTES) {
            return shown + "...";
        }
        shown += piece;
    }
    return shown;
}

std::string quoted(std::string_view s) {
    // Appended in place: g++ 12 at -O2 warns falsely (-Wrestrict) about a literal + a string.
    std::string text(1, '\'');
    text += escaped(s);
    text += '\'';
    return text;
}

std::string_view skipByteOrderMark(std::string_view text) {
    if (text.starts_with(BYTE_ORDER_MARK)) {
        text.remove_prefix(BYTE_ORDER_MARK.size());
    }
    return text;
}

std::string_view takeField(std::string_view& rest) {
    std::size_t start = 0;
    while (start < rest.size() && isSeparator(rest[start])) {
        ++start;
    }
    std::size_t end = start;
    while (end < rest.size() && !isSeparator(rest[end])) {
        ++end;
    }
    const std::string_view field = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return field;
}

std::optional<int64_t> parseDecimal(std::string_view s, bool negative_allowed) {
    const bool negative = negative_allowed && !s.empty() && s.front() == '-';
    if (negative) {
        s.remove_prefix(1);
    }
    if (s.empty()) {
        return std::nullopt;
    }
    // Accumulate downwards so that the most negative value fits too.
    constexpr int64_t lowest = std::numeric_limits<int64_t>::min();
    int64_t value = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const int digit = c - '0';
        if (value < (lowest + digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == lowest) {
            return std::nullopt;
        }
        value = -value;
    }
    return value;
}

std::optional<ClampedNumber> parseClamped(std::string_view s, int64_t low, int64_t high) {
    const bool negative = !s.empty() && s.front() == '-';
    const std::string_view digits = negative ? s.substr(1) : s;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<int64_t> value = parseDecimal(s, true);
    if (!value) {
        // Too many digits for 64 bits: beyond either end, by its sign.
        return ClampedNumber{negative ? low : high, true};
    }
    if (*value < low) {
        return ClampedNumber{low, true};
    }
    if (*value > high) {
        return ClampedNumber{high, true};
    }
    return ClampedNumber{*value, false};
}

bool LineReader::next(std::string_view& line) {
    if (m_pos >= m_text.size()) {
        return false;
    }
    const std::size_t end = m_text.find('\n', m_pos);
    if (end == std::string_view::npos) {
        line = m_text.substr(m_pos);
        m_pos = m_text.size();
    } else {
        line = m_text.substr(m_pos, end - m_pos);
        m_pos = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
    }
    ++m_number;
    return true;
}

}  // namespace df
