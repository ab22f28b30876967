#include "TextFields.h"

#include <limits>

namespace df {

namespace {

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

std::string quoted(std::string_view s) {
    std::size_t cut = s.size();
    if (cut > MAX_QUOTED_BYTES) {
        cut = MAX_QUOTED_BYTES;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0U) == 0x80U) {
            --cut;
        }
    }
    // Control bytes are shown as \xNN, so a message stays one printable line of the log.
    std::string out = "'";
    for (const char c : s.substr(0, cut)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20U || byte == 0x7FU) {
            static constexpr char HEX[] = "0123456789ABCDEF";
            out += "\\x";
            out += HEX[byte >> 4U];
            out += HEX[byte & 0xFU];
        } else {
            out += c;
        }
    }
    out += cut < s.size() ? "...'" : "'";
    return out;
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
