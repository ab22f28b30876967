#include "SpriteParser.h"

#include "TextFields.h"
#include "Utf8.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace df {

namespace {

constexpr int MAX_SIDE = 1000;  // frames, width and height alike
constexpr int MAX_SLOWDOWN = 1000;
constexpr std::int64_t MAX_CELLS = 1'000'000;

/// What is wrong with a line's characters, or nothing when it is printable UTF-8.
std::optional<std::string> checkCharacters(std::string_view line) {
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20U || byte == 0x7FU) {
            return "tab or control character";
        }
    }
    std::size_t pos = 0;
    char32_t cp = 0;
    while (pos < line.size()) {
        if (!decodeUtf8At(line, pos, cp)) {
            return "invalid UTF-8";
        }
        if (cp >= 0x80U && cp <= 0x9FU) {  // the C1 controls
            return "tab or control character";
        }
    }
    return std::nullopt;
}

std::string_view trimSpaces(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

/// A whole number in [low, high] written as plain decimal digits, however many there are.
std::optional<int> parseWhole(std::string_view s, int low, int high) {
    const std::optional<std::int64_t> value = parseDecimal(s, false);
    if (!value || *value < low || *value > high) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

bool isFrameLine(std::string_view line) { return trimSpaces(line) == "frame"; }

std::string tooFewFrames(int expected, int found) {
    return "expected " + std::to_string(expected) + (expected == 1 ? " frame" : " frames") +
           ", found " + std::to_string(found);
}

/// The header's keys as read so far.
struct Header {
    std::optional<int> frames;
    std::optional<int> width;
    std::optional<int> height;
    std::optional<int> slowdown;
    std::optional<Color> color;
};

/// A frame that took a 'frame' line as one of its rows. That is allowed, but when the frames
/// after it then do not fit, the likelier fault is a line missing from this frame.
struct SwallowedFrameLine {
    int frame = 0;        ///< the frame's number, from 1
    int frame_line = 0;   ///< the line of its own 'frame' line
    int rows_before = 0;  ///< its rows before the 'frame' line it took
    int taken_line = 0;   ///< the 'frame' line it took
};

class Parser {
public:
    Parser(std::string_view text, Diagnostic& error) : m_lines(text), m_error(error) {}

    std::unique_ptr<Sprite> run() {
        if (!readHeader()) {
            return nullptr;
        }
        auto sprite = std::make_unique<Sprite>(*m_header.width, *m_header.height,
                                               m_header.slowdown.value_or(1),
                                               m_header.color.value_or(COLOR_DEFAULT));
        // The header has already taken the first 'frame' line.
        m_frame_line = m_lines.number();
        for (int index = 0; index < *m_header.frames; ++index) {
            if (index > 0 && !readFrameLine(index)) {
                return nullptr;
            }
            std::u32string cells;
            if (!readFrameRows(index, cells)) {
                return nullptr;
            }
            sprite->addFrame(Frame(*m_header.width, *m_header.height, std::move(cells)));
        }
        return readTrailer() ? std::move(sprite) : nullptr;
    }

private:
    std::nullptr_t fail(int line, std::string message) {
        m_error.line = line;
        m_error.message = std::move(message);
        return nullptr;
    }

    /// A failure of the frames' layout, put on the frame that is short when one took the next
    /// frame's 'frame' line as a row.
    bool failLayout(int line, std::string message) {
        if (const auto& s = m_swallowed) {
            fail(s->frame_line, "frame " + std::to_string(s->frame) + " ends after " +
                                    std::to_string(s->rows_before) + " of " +
                                    std::to_string(*m_header.height) + " lines: line " +
                                    std::to_string(s->taken_line) + " starts the next frame");
        } else {
            fail(line, std::move(message));
        }
        return false;
    }

    bool checkLine(std::string_view line) {
        if (auto problem = checkCharacters(line)) {
            fail(m_lines.number(), std::move(*problem));
            return false;
        }
        return true;
    }

    /// Reads key lines and comments up to and including the first 'frame' line, and checks that
    /// the keys describe a sprite small enough to build.
    bool readHeader() {
        std::string_view line;
        bool found_frame = false;
        while (m_lines.next(line)) {
            if (!checkLine(line)) {
                return false;
            }
            if (isFrameLine(line)) {
                found_frame = true;
                break;
            }
            if (!line.empty() && line.front() == '#') {
                continue;
            }
            if (!readKey(trimSpaces(line))) {
                return false;
            }
        }
        const int at = found_frame ? m_lines.number() : 0;
        for (const auto& [name, value] :
             {std::pair{"frames", m_header.frames}, std::pair{"width", m_header.width},
              std::pair{"height", m_header.height}}) {
            if (!value) {
                fail(at, std::string("missing key '") + name + "'");
                return false;
            }
        }
        if (!found_frame) {
            fail(0, tooFewFrames(*m_header.frames, 0));
            return false;
        }
        return true;
    }

    /// Where a header key's value goes, and the range of a whole-number key.
    struct KeyTarget {
        std::optional<int>* whole = nullptr;  ///< null for the colour
        int low = 1;
        int high = MAX_SIDE;
    };

    /// The target of a known key, or nothing.
    std::optional<KeyTarget> targetOf(std::string_view key) {
        if (key == "frames") {
            return KeyTarget{&m_header.frames};
        }
        if (key == "width") {
            return KeyTarget{&m_header.width};
        }
        if (key == "height") {
            return KeyTarget{&m_header.height};
        }
        if (key == "slowdown") {
            return KeyTarget{&m_header.slowdown, 0, MAX_SLOWDOWN};
        }
        if (key == "color") {
            return KeyTarget{};
        }
        return std::nullopt;
    }

    bool readKey(std::string_view line) {
        const int at = m_lines.number();
        if (line.empty()) {
            fail(at, "empty line in header");
            return false;
        }
        const std::size_t space = line.find(' ');
        const std::string_view key = line.substr(0, space);
        const std::string_view value =
            space == std::string_view::npos ? std::string_view{} : trimSpaces(line.substr(space));
        const std::optional<KeyTarget> target = targetOf(key);
        if (!target) {
            fail(at, "unknown key " + quoted(key));
            return false;
        }
        const bool seen =
            target->whole != nullptr ? target->whole->has_value() : m_header.color.has_value();
        if (seen) {
            fail(at, "duplicate key " + quoted(key));
            return false;
        }
        if (value.empty()) {
            fail(at, "missing value for " + quoted(key));
            return false;
        }
        return target->whole == nullptr ? readColor(value) : readWhole(key, value, *target);
    }

    bool readColor(std::string_view value) {
        m_header.color = colorFromName(value);
        if (!m_header.color) {
            fail(m_lines.number(), "unknown color " + quoted(value));
            return false;
        }
        return true;
    }

    bool readWhole(std::string_view key, std::string_view value, const KeyTarget& target) {
        const int at = m_lines.number();
        *target.whole = parseWhole(value, target.low, target.high);
        if (!*target.whole) {
            fail(at, std::string(key) + " must be " + std::to_string(target.low) + " to " +
                         std::to_string(target.high));
            return false;
        }
        // Refuse an oversized sprite at the line that makes it so, before anything is allocated.
        if (m_header.frames && m_header.width && m_header.height &&
            static_cast<std::int64_t>(*m_header.frames) * *m_header.width * *m_header.height >
                MAX_CELLS) {
            fail(at, "frames x width x height must be at most " + std::to_string(MAX_CELLS));
            return false;
        }
        return true;
    }

    /// The 'frame' line that starts frame index (from 0, after the first).
    bool readFrameLine(int index) {
        std::string_view line;
        if (!m_lines.next(line)) {
            return failLayout(0, tooFewFrames(*m_header.frames, index));
        }
        if (!checkLine(line)) {
            return false;
        }
        if (!isFrameLine(line)) {
            return failLayout(m_lines.number(), "expected 'frame' line");
        }
        m_frame_line = m_lines.number();
        return true;
    }

    /// Reads one frame's rows into cells, padding short rows with spaces.
    bool readFrameRows(int index, std::u32string& cells) {
        const int height = *m_header.height;
        cells.reserve(static_cast<std::size_t>(*m_header.width) * static_cast<std::size_t>(height));
        std::string_view line;
        for (int row = 0; row < height; ++row) {
            if (!m_lines.next(line)) {
                return failLayout(m_frame_line, "frame " + std::to_string(index + 1) +
                                                    " ends after " + std::to_string(row) + " of " +
                                                    std::to_string(height) + " lines");
            }
            if (!checkLine(line)) {
                return false;
            }
            if (!m_swallowed && index + 1 < *m_header.frames && isFrameLine(line)) {
                m_swallowed = SwallowedFrameLine{index + 1, m_frame_line, row, m_lines.number()};
            }
            if (!readRow(line, cells)) {
                // A 'frame' line too wide to be a row starts the next frame: this one is short.
                return m_swallowed && m_swallowed->taken_line == m_lines.number() &&
                       failLayout(0, {});
            }
        }
        return true;
    }

    /// Decodes one row straight into the frame, so a long line costs no more than the frame
    /// holds, and pads it to the width.
    bool readRow(std::string_view line, std::u32string& cells) {
        const auto row_width = static_cast<std::size_t>(*m_header.width);
        const std::size_t row_start = cells.size();
        std::size_t pos = 0;
        char32_t cp = 0;
        while (pos < line.size()) {
            if (cells.size() - row_start == row_width) {
                fail(m_lines.number(), "line wider than width " + std::to_string(row_width));
                return false;
            }
            decodeUtf8At(line, pos, cp);  // cannot fail: checkLine has decoded it already
            cells.push_back(cp);
        }
        cells.append(row_width - (cells.size() - row_start), U' ');
        return true;
    }

    /// After the last frame only blank lines may follow.
    bool readTrailer() {
        std::string_view line;
        while (m_lines.next(line)) {
            if (!checkLine(line)) {
                return false;
            }
            if (!trimSpaces(line).empty()) {
                fail(m_lines.number(), "text after the last frame");
                return false;
            }
        }
        return true;
    }

    LineReader m_lines;
    Diagnostic& m_error;
    Header m_header;
    int m_frame_line = 0;  ///< the 'frame' line of the frame being read
    std::optional<SwallowedFrameLine> m_swallowed;
};

}  // namespace

std::unique_ptr<Sprite> parseSprite(std::string_view text, Diagnostic& error) {
    if (skipByteOrderMark(text).empty()) {
        error.line = 0;
        error.message = "empty file";
        return nullptr;
    }
    return Parser(text, error).run();
}

}  // namespace df
