/*
 * Turns the text of a replay into a Replay, or into a message with the number of the line at
 * fault. parseReplay cuts the text into lines and feeds them in order to one ReplayParser, whose
 * flags carry what has been seen from line to line. The version line must come first, then the
 * header lines in any order, then the step lines, which are refused until the required header
 * values are known. Each reader returns its complaint or nothing, and the first complaint ends the
 * parse. finish must be called once, after the last line, because it settles the number of steps
 * when the end was not reached.
 */
#include "replay/ReplayParser.h"

#include "InputScript.h"
#include "RandFingerprint.h"
#include "TextFields.h"
#include "replay/ReplayText.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>

namespace df {

using replay_text::MAX_CHARS;
using replay_text::MAX_CLOCK;
using replay_text::MAX_FRAME_TIME;
using replay_text::parseWhole;
using replay_text::STATUS_NAMES;
using replay_text::unescapeLogText;

// Sorts a line by its first field and by what has been read so far. The field is taken from a
// copy, probe, so that rest still starts with it and the chosen reader can take it again.
std::optional<std::string> ReplayParser::line(std::string_view text) {
    std::string_view rest = text.substr(0, text.find('#'));
    std::string_view probe = rest;
    const std::string_view first = takeField(probe);
    if (first.empty()) {
        return std::nullopt;  // blank or comment only
    }
    // Tested only after blank lines and comments have returned, so those may still follow the end.
    if (m_ended) {
        return "line after the end of the replay";
    }
    if (!m_have_version) {
        return versionLine(rest);
    }
    // A leading minus counts as a step number too, so that a line such as "-1 clock" goes to the
    // step reader instead of being called an unknown header line.
    if ((first.front() >= '0' && first.front() <= '9') || first.front() == '-') {
        if (auto missing = missingHeaderField()) {
            return "the first step comes before the header's " + *missing + " line";
        }
        return stepLine(text, rest);
    }
    if (m_in_steps) {
        return "unknown line " + quoted(first) + " after the first step (a step line " +
               "starts with its step number)";
    }
    return headerLine(rest);
}

// Settles what only the whole file can show. A file of nothing but blank lines and comments never
// set the version flag, so it is reported as empty.
std::optional<std::string> ReplayParser::finish() {
    if (!m_have_version) {
        return "not a replay: the file is empty";
    }
    if (auto missing = missingHeaderField()) {
        return "the file ends before the header's " + *missing + " line";
    }
    if (!m_ended) {
        // The recording stopped without shutting down: it had finished the step of its last
        // clock line and was in the next one.
        // Counted wide: a step line at the largest step number leaves no number for the
        // steps after it.
        const int64_t steps = m_next_clock + 1;
        // The count of steps has to fit in an int. If the next clock line were that of step
        // 2147483647, the count would be 2147483648, so step 2147483646 is the last that can be
        // played.
        if (steps > std::numeric_limits<int32_t>::max()) {
            return "the recording stops in step " + std::to_string(steps - 1) +
                   ", beyond the last step a replay can play (" +
                   std::to_string(std::numeric_limits<int32_t>::max() - 1) + ")";
        }
        // With clock lines up to step 4, m_next_clock is 5 and the count is 6: steps 0 to 5, the
        // last one under way when the recording stopped. With no clock line at all the count is 1.
        m_out.steps = static_cast<int>(steps);
    }
    m_out.finished = m_ended;
    return std::nullopt;
}

std::optional<std::string> ReplayParser::versionLine(std::string_view rest) {
    const std::string_view magic = takeField(rest);
    if (magic != REPLAY_MAGIC) {
        return "not a replay: the first line must be '" + std::string(REPLAY_MAGIC) + " " +
               std::to_string(REPLAY_VERSION) + "', not " + quoted(magic);
    }
    const std::string_view version_field = takeField(rest);
    const std::optional<int64_t> version =
        parseWhole(version_field, 0, std::numeric_limits<int32_t>::max());
    if (!version) {
        return "the version must be a whole number, not " + quoted(version_field);
    }
    // Only an exact match passes, so older and newer formats are both refused.
    if (*version != REPLAY_VERSION) {
        return "replay format version " + std::to_string(*version) +
               " is not supported (this engine reads version " + std::to_string(REPLAY_VERSION) +
               ")";
    }
    if (auto extra = noMore(rest)) {
        return extra;
    }
    m_have_version = true;
    return std::nullopt;
}

// Finds the key in a table that pairs it with its "seen" flag and its reader, both as member
// pointers. Taking the key off rest leaves the reader just the values. A new key needs a row here,
// its name in the message below and, if it is required, a test in missingHeaderField.
std::optional<std::string> ReplayParser::headerLine(std::string_view rest) {
    using Reader = std::optional<std::string> (ReplayParser::*)(std::string_view);
    struct Key {
        std::string_view name;
        bool ReplayParser::*seen;
        Reader read;
    };
    static constexpr std::array<Key, 6> KEYS{{
        {"frame_time", &ReplayParser::m_have_frame_time, &ReplayParser::frameTimeValue},
        {"window_chars", &ReplayParser::m_have_size, &ReplayParser::windowCharsValue},
        {"seed", &ReplayParser::m_have_seed, &ReplayParser::seedValue},
        {"start", &ReplayParser::m_have_start, &ReplayParser::startValue},
        {"rand", &ReplayParser::m_have_rand, &ReplayParser::randValue},
        {"audio_offset", &ReplayParser::m_have_audio_offset, &ReplayParser::audioOffsetValue},
    }};
    const std::string_view key = takeField(rest);
    for (const Key& k : KEYS) {
        if (key != k.name) {
            continue;
        }
        if (this->*k.seen) {
            return std::string(key) + " is given twice";
        }
        // Set before the value is checked, which does no harm: a bad value ends the whole parse.
        this->*k.seen = true;
        if (auto problem = (this->*k.read)(rest)) {
            return problem;
        }
        return std::nullopt;
    }
    return "unknown header line " + quoted(key) +
           " (expected frame_time, window_chars, seed, start, rand or audio_offset)";
}

std::optional<std::string> ReplayParser::frameTimeValue(std::string_view rest) {
    const std::string_view v = takeField(rest);
    const auto ms = parseWhole(v, 1, MAX_FRAME_TIME);
    if (!ms) {
        return "frame_time must be a whole number from 1 to " + std::to_string(MAX_FRAME_TIME) +
               ", not " + quoted(v);
    }
    m_out.frame_time = static_cast<int>(*ms);
    m_out.frame_time_line = m_line;
    return noMore(rest);
}

std::optional<std::string> ReplayParser::windowCharsValue(std::string_view rest) {
    const std::string_view h = takeField(rest);
    const std::string_view v = takeField(rest);
    const auto ch = parseWhole(h, 1, MAX_CHARS);
    const auto cv = parseWhole(v, 1, MAX_CHARS);
    if (!ch || !cv) {
        // Quotes both fields as one text, with a blank only if the second is there: "80 x" for a
        // bad second number, "80" for a missing one.
        return "window_chars must be two whole numbers from 1 to " + std::to_string(MAX_CHARS) +
               " (columns and rows), not " +
               quoted(std::string(h) + (v.empty() ? "" : " ") + std::string(v));
    }
    m_out.chars_h = static_cast<int>(*ch);
    m_out.chars_v = static_cast<int>(*cv);
    m_out.size_line = m_line;
    return noMore(rest);
}

std::optional<std::string> ReplayParser::seedValue(std::string_view rest) {
    const std::string_view v = takeField(rest);
    const auto seed = parseDecimal(v, true);
    if (!seed || *seed == 0 || *seed == -1) {
        return "seed must be a whole number that fits in 64 bits, other than 0 and -1, not " +
               quoted(v);
    }
    m_out.seed = *seed;
    return noMore(rest);
}

// The recorder writes this line only for an offset other than 0, so its absence is normal and
// missingHeaderField does not ask for it.
std::optional<std::string> ReplayParser::audioOffsetValue(std::string_view rest) {
    const std::string_view v = takeField(rest);
    const auto ms = parseDecimal(v, true);
    if (!ms || *ms < -MAX_AUDIO_OFFSET_MS || *ms > MAX_AUDIO_OFFSET_MS) {
        return "audio_offset must be a whole number of milliseconds from -" +
               std::to_string(MAX_AUDIO_OFFSET_MS) + " to " + std::to_string(MAX_AUDIO_OFFSET_MS) +
               ", not " + quoted(v);
    }
    m_out.audio_offset = static_cast<int>(*ms);
    return noMore(rest);
}

std::optional<std::string> ReplayParser::randValue(std::string_view rest) {
    // The C run-time's rand() gives 0 .. RAND_MAX, at most 2^31 - 1 on every system.
    std::vector<int64_t> values;
    std::size_t count = 0;
    for (std::string_view v = takeField(rest); !v.empty(); v = takeField(rest)) {
        const auto value = parseWhole(v, 0, std::numeric_limits<int32_t>::max());
        if (!value) {
            return "rand must be 1 to " + std::to_string(MAX_RAND_VALUES) +
                   " whole numbers from 0 to 2147483647, not " + quoted(v);
        }
        // Counting goes on past the limit while storing stops, so a very long line cannot grow the
        // vector, yet the message below gives the true number of values.
        if (++count <= MAX_RAND_VALUES) {
            values.push_back(*value);
        }
    }
    if (values.empty()) {
        return "rand needs the generator's first values after srand(1)";
    }
    if (count > MAX_RAND_VALUES) {
        return "rand holds at most " + std::to_string(MAX_RAND_VALUES) +
               " values, but this line has " + std::to_string(count);
    }
    m_out.rand_values = std::move(values);
    m_out.rand_line = m_line;
    return std::nullopt;
}

std::optional<std::string> ReplayParser::startValue(std::string_view rest) {
    const std::string_view v = takeField(rest);
    const auto start = parseDecimal(v, true);
    if (!start || *start < -MAX_CLOCK || *start > MAX_CLOCK) {
        return "start must be a clock reading in microseconds, not " + quoted(v);
    }
    m_out.start = *start;
    // Step 0 is predicted to begin at the start reading itself, as the recorder and the player
    // also assume. Clock lines hold differences, so this base must be in place before the first of
    // them is read.
    m_predicted = *start;
    m_last_reading = *start;
    return noMore(rest);
}

// Names the first gap in this fixed order, whatever the order of the lines in the file. The
// optional rand and audio_offset are not tested.
std::optional<std::string> ReplayParser::missingHeaderField() const {
    if (!m_have_frame_time) {
        return "frame_time";
    }
    if (!m_have_size) {
        return "window_chars";
    }
    if (!m_have_seed) {
        return "seed";
    }
    if (!m_have_start) {
        return "start";
    }
    return std::nullopt;
}

// The readers call this after storing their values, so a line refused here has already changed
// m_out. That is harmless because parseReplay drops the half-filled result.
std::optional<std::string> ReplayParser::noMore(std::string_view rest) {
    const std::string_view extra = takeField(rest);
    if (!extra.empty()) {
        return "unexpected " + quoted(extra) + " at the end of the line";
    }
    return std::nullopt;
}

// Fills replay only when the whole text is good; on failure it stays as it was and error holds the
// line and the message.
bool parseReplay(std::string_view text, Replay& replay, Diagnostic& error) {
    text = skipByteOrderMark(text);
    Replay parsed;
    ReplayParser parser(parsed);
    int line_number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t newline = text.find('\n', pos);
        // Blank and comment lines count too, so the number matches what a text editor shows.
        ++line_number;
        parser.setLine(line_number);
        if (newline == std::string_view::npos) {
            // The recorder ends every line: a last line without its end was cut off.
            error = {line_number,
                     "the last line is cut short (no end of line): the file is "
                     "truncated"};
            return false;
        }
        const std::string_view line = text.substr(pos, newline - pos);
        pos = newline + 1;
        if (auto problem = parser.line(line)) {
            error = {line_number, std::move(*problem)};
            return false;
        }
    }
    if (auto problem = parser.finish()) {
        error = {std::max(line_number, 1), std::move(*problem)};
        return false;
    }
    replay = std::move(parsed);
    return true;
}

}  // namespace df
