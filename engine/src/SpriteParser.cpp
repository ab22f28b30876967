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

class Parser {
public:
    Parser(std::string_view text, Diagnostic& error) : m_lines(text), m_error(error) {}

    std::unique_ptr<Sprite> run() {
        if (!readHeader()) {
            return nullptr;
        }
        const int frames = *m_header.frames;
        const int width = *m_header.width;
        const int height = *m_header.height;
        auto sprite = std::make_unique<Sprite>(width, height, m_header.slowdown.value_or(1),
                                               m_header.color.value_or(COLOR_DEFAULT));
        std::string_view line;
        for (int index = 0; index < frames; ++index) {
            // The header loop has already consumed the first 'frame' line.
            if (index > 0) {
                if (!m_lines.next(line)) {
                    return fail(0, tooFewFrames(frames, index));
                }
                if (!checkLine(line)) {
                    return nullptr;
                }
                if (!isFrameLine(line)) {
                    return fail(m_lines.number(), "expected 'frame' line");
                }
            }
            std::u32string cells;
            if (!readFrameRows(index, width, height, cells)) {
                return nullptr;
            }
            sprite->addFrame(Frame(width, height, std::move(cells)));
        }
        while (m_lines.next(line)) {
            if (!checkLine(line)) {
                return nullptr;
            }
            if (!trimSpaces(line).empty()) {
                return fail(m_lines.number(), "text after the last frame");
            }
        }
        return sprite;
    }

private:
    std::nullptr_t fail(int line, std::string message) {
        m_error.line = line;
        m_error.message = std::move(message);
        return nullptr;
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

        std::optional<int>* whole = nullptr;
        int low = 1;
        int high = MAX_SIDE;
        bool seen = false;
        if (key == "frames") {
            whole = &m_header.frames;
        } else if (key == "width") {
            whole = &m_header.width;
        } else if (key == "height") {
            whole = &m_header.height;
        } else if (key == "slowdown") {
            whole = &m_header.slowdown;
            low = 0;
            high = MAX_SLOWDOWN;
        } else if (key == "color") {
            seen = m_header.color.has_value();
        } else {
            fail(at, "unknown key " + quoted(key));
            return false;
        }
        if (whole != nullptr) {
            seen = whole->has_value();
        }
        if (seen) {
            fail(at, "duplicate key " + quoted(key));
            return false;
        }
        if (value.empty()) {
            fail(at, "missing value for " + quoted(key));
            return false;
        }

        if (whole == nullptr) {
            m_header.color = colorFromName(value);
            if (!m_header.color) {
                fail(at, "unknown color " + quoted(value));
                return false;
            }
            return true;
        }
        *whole = parseWhole(value, low, high);
        if (!*whole) {
            fail(at, std::string(key) + " must be " + std::to_string(low) + " to " +
                         std::to_string(high));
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

    /// Reads one frame's rows into cells, padding short rows with spaces.
    bool readFrameRows(int index, int width, int height, std::u32string& cells) {
        const auto row_width = static_cast<std::size_t>(width);
        cells.reserve(row_width * static_cast<std::size_t>(height));
        std::string_view line;
        for (int row = 0; row < height; ++row) {
            if (!m_lines.next(line)) {
                fail(0, "frame " + std::to_string(index + 1) + " ends after " +
                            std::to_string(row) + " of " + std::to_string(height) + " lines");
                return false;
            }
            if (!checkLine(line)) {
                return false;
            }
            // Decode straight into the frame so a long line costs no more than the frame holds.
            const std::size_t row_start = cells.size();
            std::size_t pos = 0;
            char32_t cp = 0;
            while (pos < line.size()) {
                if (cells.size() - row_start == row_width) {
                    fail(m_lines.number(), "line wider than width " + std::to_string(width));
                    return false;
                }
                decodeUtf8At(line, pos, cp);  // cannot fail: checkLine has decoded it already
                cells.push_back(cp);
            }
            cells.append(row_width - (cells.size() - row_start), U' ');
        }
        return true;
    }

    LineReader m_lines;
    Diagnostic& m_error;
    Header m_header;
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
