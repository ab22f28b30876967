/*
 * Converts numbers, log text and stream statuses between their values and their form in a replay
 * line. escapeLogText and unescapeLogText are a pair: what one writes the other must read back
 * byte for byte, so a change to the escapes has to be made in both.
 */
#include "replay/ReplayText.h"

#include "TextFields.h"

namespace df::replay_text {

std::optional<int64_t> parseWhole(std::string_view s, int64_t low, int64_t high) {
    // The sign is tested by itself because -0 would otherwise pass as 0.
    if (s.empty() || s.front() == '-') {
        return std::nullopt;
    }
    const std::optional<int64_t> value = parseDecimal(s, true);
    if (!value || *value < low || *value > high) {
        return std::nullopt;
    }
    return value;
}

std::string escapeLogText(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        // A plain char may be signed; bytes from 0x80 up would then be negative and count as
        // control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '#' || byte < 0x20 || byte == 0x7f) {
            // Always two digits, so the reader knows where the escape ends: # becomes \x23.
            out += "\\x";
            out += HEX[byte >> 4U];
            out += HEX[byte & 0xfU];
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::optional<std::string> unescapeLogText(std::string_view escaped_text, std::string& text) {
    for (std::size_t i = 0; i < escaped_text.size(); ++i) {
        if (escaped_text[i] != '\\') {
            text += escaped_text[i];
            continue;
        }
        const std::string_view rest = escaped_text.substr(i + 1);
        if (rest.starts_with('\\')) {
            text += '\\';
            i += 1;
            continue;
        }
        // The size is tested before the digits are read, and -1 stands for a missing or bad digit.
        const int high = rest.size() >= 3 && rest[0] == 'x' ? hexDigit(rest[1]) : -1;
        const int low = high >= 0 ? hexDigit(rest[2]) : -1;
        if (low < 0) {
            return "a backslash in a log line starts \\\\ or \\xNN, not " +
                   quoted(escaped_text.substr(i, 4));
        }
        text += static_cast<char>(high * 16 + low);
        // Skips x and both digits; the loop's own step passes the backslash.
        i += 3;
    }
    return std::nullopt;
}

std::string statusName(StreamStatus status) {
    for (const auto& [name, value] : STATUS_NAMES) {
        if (value == status) {
            return std::string(name);
        }
    }
    return "stopped";
}

}  // namespace df::replay_text
