#include "replay/ReplayFile.h"

#include "InputScript.h"
#include "RandFingerprint.h"
#include "TextFields.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>

namespace df {

// A replay's key and close lines are input-script lines: the kinds convert by value.
static_assert(static_cast<int>(ReplayInput::Kind::PRESS) ==
              static_cast<int>(ScriptedEvent::Kind::PRESS));
static_assert(static_cast<int>(ReplayInput::Kind::RELEASE) ==
              static_cast<int>(ScriptedEvent::Kind::RELEASE));
static_assert(static_cast<int>(ReplayInput::Kind::CLOSE) ==
              static_cast<int>(ScriptedEvent::Kind::CLOSE));

namespace {

constexpr int MAX_CHARS = 1000;       // as the configuration allows
constexpr int MAX_FRAME_TIME = 1000;  // as the configuration allows
// Clock values stay well inside 64 bits, so that predicting the next step cannot overflow.
constexpr int64_t MAX_CLOCK = int64_t{1} << 61;

constexpr std::array<std::pair<std::string_view, StreamStatus>, 3> STATUS_NAMES{{
    {"playing", StreamStatus::PLAYING},
    {"paused", StreamStatus::PAUSED},
    {"stopped", StreamStatus::STOPPED},
}};

/// A whole number from low to high, no sign.
std::optional<int64_t> parseWhole(std::string_view s, int64_t low, int64_t high) {
    if (s.empty() || s.front() == '-') {
        return std::nullopt;
    }
    const std::optional<int64_t> value = parseDecimal(s, true);
    if (!value || *value < low || *value > high) {
        return std::nullopt;
    }
    return value;
}

/// A log line's text for a replay line: nothing in it may end the line or start a comment.
std::string escapeLogText(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '#' || byte < 0x20 || byte == 0x7f) {
            out += "\\x";
            out += HEX[byte >> 4U];
            out += HEX[byte & 0xfU];
        } else {
            out += c;
        }
    }
    return out;
}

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

/// The text escapeLogText wrote, or what is wrong with it.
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
        const int high = rest.size() >= 3 && rest[0] == 'x' ? hexDigit(rest[1]) : -1;
        const int low = high >= 0 ? hexDigit(rest[2]) : -1;
        if (low < 0) {
            return "a backslash in a log line starts \\\\ or \\xNN, not " +
                   quoted(escaped_text.substr(i, 4));
        }
        text += static_cast<char>(high * 16 + low);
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

/// Reads a replay line by line. Every check returns the message of the first problem.
class ReplayParser {
public:
    explicit ReplayParser(Replay& out) : m_out(out) {}

    /// The problem with the line, or nothing.
    std::optional<std::string> line(std::string_view text) {
        std::string_view rest = text.substr(0, text.find('#'));
        std::string_view probe = rest;
        const std::string_view first = takeField(probe);
        if (first.empty()) {
            return std::nullopt;  // blank or comment only
        }
        if (m_ended) {
            return "line after the end of the replay";
        }
        if (!m_have_version) {
            return versionLine(rest);
        }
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

    /// The problem with the file as a whole, once every line has been read.
    std::optional<std::string> finish() {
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
            if (steps > std::numeric_limits<int32_t>::max()) {
                return "the recording stops in step " + std::to_string(steps - 1) +
                       ", beyond the last step a replay can play (" +
                       std::to_string(std::numeric_limits<int32_t>::max() - 1) + ")";
            }
            m_out.steps = static_cast<int>(steps);
        }
        m_out.finished = m_ended;
        return std::nullopt;
    }

    void setLine(int n) { m_line = n; }

private:
    std::optional<std::string> versionLine(std::string_view rest) {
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
        if (*version != REPLAY_VERSION) {
            return "replay format version " + std::to_string(*version) +
                   " is not supported (this engine reads version " +
                   std::to_string(REPLAY_VERSION) + ")";
        }
        if (auto extra = noMore(rest)) {
            return extra;
        }
        m_have_version = true;
        return std::nullopt;
    }

    /// A header line: one of the six keys (rand and audio_offset optional), each given once.
    std::optional<std::string> headerLine(std::string_view rest) {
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
            this->*k.seen = true;
            if (auto problem = (this->*k.read)(rest)) {
                return problem;
            }
            return std::nullopt;
        }
        return "unknown header line " + quoted(key) +
               " (expected frame_time, window_chars, seed, start, rand or audio_offset)";
    }

    /// "frame_time N": milliseconds per step.
    std::optional<std::string> frameTimeValue(std::string_view rest) {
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

    /// "window_chars H V": the world's size in characters.
    std::optional<std::string> windowCharsValue(std::string_view rest) {
        const std::string_view h = takeField(rest);
        const std::string_view v = takeField(rest);
        const auto ch = parseWhole(h, 1, MAX_CHARS);
        const auto cv = parseWhole(v, 1, MAX_CHARS);
        if (!ch || !cv) {
            return "window_chars must be two whole numbers from 1 to " + std::to_string(MAX_CHARS) +
                   " (columns and rows), not " +
                   quoted(std::string(h) + (v.empty() ? "" : " ") + std::string(v));
        }
        m_out.chars_h = static_cast<int>(*ch);
        m_out.chars_v = static_cast<int>(*cv);
        m_out.size_line = m_line;
        return noMore(rest);
    }

    /// "seed S": what the run gave srand; never 0 or -1, which mean something else there.
    std::optional<std::string> seedValue(std::string_view rest) {
        const std::string_view v = takeField(rest);
        const auto seed = parseDecimal(v, true);
        if (!seed || *seed == 0 || *seed == -1) {
            return "seed must be a whole number that fits in 64 bits, other than 0 and -1, not " +
                   quoted(v);
        }
        m_out.seed = *seed;
        return noMore(rest);
    }

    /// "audio_offset N": the milliseconds the music was moved against the beat grid.
    std::optional<std::string> audioOffsetValue(std::string_view rest) {
        const std::string_view v = takeField(rest);
        const auto ms = parseDecimal(v, true);
        if (!ms || *ms < -MAX_AUDIO_OFFSET_MS || *ms > MAX_AUDIO_OFFSET_MS) {
            return "audio_offset must be a whole number of milliseconds from -" +
                   std::to_string(MAX_AUDIO_OFFSET_MS) + " to " +
                   std::to_string(MAX_AUDIO_OFFSET_MS) + ", not " + quoted(v);
        }
        m_out.audio_offset = static_cast<int>(*ms);
        return noMore(rest);
    }

    /// "rand V1 V2 ...": the recording system's first rand() values after srand(1).
    std::optional<std::string> randValue(std::string_view rest) {
        // The C run-time's rand() gives 0 .. RAND_MAX, at most 2^31 - 1 on every system.
        std::vector<int64_t> values;
        std::size_t count = 0;
        for (std::string_view v = takeField(rest); !v.empty(); v = takeField(rest)) {
            const auto value = parseWhole(v, 0, std::numeric_limits<int32_t>::max());
            if (!value) {
                return "rand must be 1 to " + std::to_string(MAX_RAND_VALUES) +
                       " whole numbers from 0 to 2147483647, not " + quoted(v);
            }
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

    std::optional<std::string> startValue(std::string_view rest) {
        const std::string_view v = takeField(rest);
        const auto start = parseDecimal(v, true);
        if (!start || *start < -MAX_CLOCK || *start > MAX_CLOCK) {
            return "start must be a clock reading in microseconds, not " + quoted(v);
        }
        m_out.start = *start;
        m_predicted = *start;
        m_last_reading = *start;
        return noMore(rest);
    }

    [[nodiscard]] std::optional<std::string> missingHeaderField() const {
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

    std::optional<std::string> stepLine(std::string_view text, std::string_view rest) {
        m_in_steps = true;
        const std::string_view step_field = takeField(rest);
        const auto step = parseWhole(step_field, 0, std::numeric_limits<int32_t>::max());
        if (!step) {
            return "step must be a whole number from 0 to " +
                   std::to_string(std::numeric_limits<int32_t>::max()) + ", not " +
                   quoted(step_field);
        }
        const int s = static_cast<int>(*step);
        if (s < m_last_step) {
            return "step goes backwards (" + std::to_string(s) + " after " +
                   std::to_string(m_last_step) + " on line " + std::to_string(m_last_step_line) +
                   ")";
        }
        m_last_step = s;
        m_last_step_line = m_line;
        if (s > m_next_clock) {
            // Every step has its clock line, written at its end: a step further on means one is
            // missing, and a file of a few lines could otherwise make a run of billions of steps.
            return "step " + std::to_string(m_next_clock) + " has no clock line (every step " +
                   "has one, at its end), but this line is in step " + std::to_string(s);
        }
        const std::string_view verb = takeField(rest);
        if (verb == "press" || verb == "release" || verb == "close") {
            return inputLine(text, s);
        }
        if (verb == "log") {
            return logLine(s, rest);
        }
        if (verb == "focus-lost") {
            m_out.inputs.push_back({s, ReplayInput::Kind::FOCUS_LOST, Keyboard::UNDEFINED_KEY});
            return noMore(rest);
        }
        if (verb == "at") {
            return stampLine(s, rest);
        }
        if (verb == "clock") {
            return clockLine(s, rest);
        }
        if (verb == "music") {
            return musicLine(s, rest);
        }
        if (verb == "end") {
            m_ended = true;
            m_out.steps = s;
            return noMore(rest);
        }
        if (verb.empty()) {
            return std::string("missing action after the step");
        }
        return "unknown action " + quoted(verb) +
               " (expected press, release, close, focus-lost, at, log, clock, music or end)";
    }

    /// "N at D": the stamp of the key line just before, in the same step.
    std::optional<std::string> stampLine(int step, std::string_view rest) {
        if (m_stamp_target != m_line - 1 || m_out.inputs.empty() ||
            m_out.inputs.back().step != step) {
            return std::string("an at line must follow a press or release line of its step");
        }
        const std::string_view v = takeField(rest);
        const std::optional<int64_t> offset = parseDecimal(v, true);
        if (!offset || *offset < -MAX_CLOCK || *offset > MAX_CLOCK) {
            return "at must be a whole number of microseconds, not " + quoted(v);
        }
        ReplayInput& input = m_out.inputs.back();
        input.stamped = true;
        input.stamp_offset = *offset;
        m_out.has_stamps = true;
        return noMore(rest);
    }

    /// Key and close lines are input-script lines, read by the input script's own parser.
    std::optional<std::string> inputLine(std::string_view text, int step) {
        std::vector<ScriptedEvent> events;
        Diagnostic problem;
        if (!parseInputScript(text, events, problem)) {
            return problem.message;
        }
        const ScriptedEvent& event = events.front();
        if (event.kind == ScriptedEvent::Kind::PAD) {
            return std::string("a replay holds the keys pads drove, not pad lines");
        }
        m_out.inputs.push_back({step, static_cast<ReplayInput::Kind>(event.kind), event.key});
        if (event.kind != ScriptedEvent::Kind::CLOSE) {
            m_stamp_target = m_line;
        }
        return std::nullopt;
    }

    /// "N log TEXT": a line the input wrote to the log, escaped as replayInputLine writes it.
    std::optional<std::string> logLine(int step, std::string_view rest) {
        // One blank separates the verb from the text; a carriage return ends a CR LF line.
        if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) {
            rest.remove_prefix(1);
        }
        if (!rest.empty() && rest.back() == '\r') {
            rest.remove_suffix(1);
        }
        std::string text;
        if (auto problem = unescapeLogText(rest, text)) {
            return problem;
        }
        if (text.empty()) {
            return std::string("a log line needs the text it wrote");
        }
        m_out.log_lines.push_back({step, std::move(text)});
        return std::nullopt;
    }

    /// "N clock D1 D2 ...": the step's readings as differences, in order; they never go back.
    std::optional<std::string> clockLine(int step, std::string_view rest) {
        if (step < m_next_clock) {
            return "step " + std::to_string(step) + " has a second clock line";
        }
        int64_t value = m_predicted;
        std::vector<int64_t> readings;
        for (std::string_view field = takeField(rest); !field.empty(); field = takeField(rest)) {
            const std::optional<int64_t> delta = parseDecimal(field, true);
            if (!delta || *delta < -MAX_CLOCK || *delta > MAX_CLOCK) {
                return "a clock reading must be a whole number of microseconds, not " +
                       quoted(field);
            }
            value += *delta;
            if (value < -MAX_CLOCK || value > MAX_CLOCK) {
                return "clock reading " + quoted(field) + " is out of range";
            }
            if (value < m_last_reading) {
                return "clock reading " + std::to_string(readings.size() + 1) + " of step " +
                       std::to_string(step) + " goes backwards (" + std::to_string(value) +
                       " after " + std::to_string(m_last_reading) + ")";
            }
            m_last_reading = value;
            readings.push_back(value);
        }
        m_next_clock = int64_t{step} + 1;
        m_out.last_clock_line = m_line;
        // A step that listed nothing read its predicted time throughout, or nothing at all.
        m_predicted =
            nextPredictedStart(readings.empty() ? m_predicted : readings.front(), m_out.frame_time);
        if (!readings.empty()) {
            m_out.clock.emplace(step, std::move(readings));
        }
        return std::nullopt;
    }

    /// "music I open L", "music I failed", "music I offset P" or "music I <status> Q".
    std::optional<std::string> musicLine(int step, std::string_view rest) {
        const std::string_view id_field = takeField(rest);
        const auto id = parseWhole(id_field, 0, std::numeric_limits<int32_t>::max());
        if (!id) {
            return "a music stream number must be a whole number, not " + quoted(id_field);
        }
        const auto n = static_cast<std::size_t>(*id);
        const std::string_view what = takeField(rest);
        if (what == "open" || what == "failed") {
            return musicOpened(n, what == "open", rest);
        }
        if (n >= m_out.musics.size() || !m_out.musics[n].opened) {
            return "music " + std::to_string(n) + " was not opened";
        }
        if (what == "offset") {
            return musicOffset(step, m_out.musics[n], rest);
        }
        for (const auto& [name, status] : STATUS_NAMES) {
            if (what == name) {
                return musicStatus(step, n, status, rest);
            }
        }
        return "unknown music line " + quoted(what) +
               " (expected open, failed, playing, paused, stopped or offset)";
    }

    /// Stream n was made, and opened (with its length next) or not.
    std::optional<std::string> musicOpened(std::size_t n, bool opened, std::string_view rest) {
        if (n != m_out.musics.size()) {
            return "music " + std::to_string(n) + " is opened out of order (the next stream " +
                   "is " + std::to_string(m_out.musics.size()) + ")";
        }
        ReplayMusic music;
        music.opened = opened;
        if (opened) {
            const std::string_view v = takeField(rest);
            const auto length = parseWhole(v, 0, MAX_CLOCK);
            if (!length) {
                return "a music length must be a whole number of microseconds, not " + quoted(v);
            }
            music.length = *length;
        }
        m_out.musics.push_back(std::move(music));
        return noMore(rest);
    }

    /// A playing offset the game read in step.
    static std::optional<std::string> musicOffset(int step, ReplayMusic& music,
                                                  std::string_view rest) {
        const std::string_view v = takeField(rest);
        const auto offset = parseWhole(v, 0, MAX_CLOCK);
        if (!offset) {
            return "a playing offset must be a whole number of microseconds, not " + quoted(v);
        }
        music.offsets[step].push_back(*offset);
        return noMore(rest);
    }

    /// Stream n reported status at a query of step; queries of a step come in order.
    std::optional<std::string> musicStatus(int step, std::size_t n, StreamStatus status,
                                           std::string_view rest) {
        ReplayMusic& music = m_out.musics[n];
        const std::string_view q = takeField(rest);
        const auto query = parseWhole(q, 0, std::numeric_limits<int32_t>::max());
        if (!query) {
            return "the status query's number must be a whole number, not " + quoted(q);
        }
        const ReplayStatusChange change{step, static_cast<int>(*query), status};
        if (!music.changes.empty() && music.changes.back().step == step &&
            music.changes.back().query >= change.query) {
            return "status query " + std::to_string(change.query) + " of music " +
                   std::to_string(n) + " comes after query " +
                   std::to_string(music.changes.back().query) + " of the same step";
        }
        music.changes.push_back(change);
        return noMore(rest);
    }

    static std::optional<std::string> noMore(std::string_view rest) {
        const std::string_view extra = takeField(rest);
        if (!extra.empty()) {
            return "unexpected " + quoted(extra) + " at the end of the line";
        }
        return std::nullopt;
    }

    Replay& m_out;
    int m_line = 0;
    bool m_have_version = false;
    bool m_have_frame_time = false;
    bool m_have_size = false;
    bool m_have_seed = false;
    bool m_have_start = false;
    bool m_have_rand = false;
    bool m_have_audio_offset = false;
    bool m_in_steps = false;
    bool m_ended = false;
    int m_last_step = 0;
    int m_last_step_line = 0;  // where m_last_step was read
    int64_t m_next_clock = 0;  // the step whose clock line comes next
    int64_t m_predicted = 0;   // the predicted first reading of that step
    int64_t m_last_reading = 0;
    int m_stamp_target = 0;  // the line of the last key line, which an at line may follow
};

}  // namespace

bool parseReplay(std::string_view text, Replay& replay, Diagnostic& error) {
    text = skipByteOrderMark(text);
    Replay parsed;
    ReplayParser parser(parsed);
    int line_number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t newline = text.find('\n', pos);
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

std::string replayHeader(int frame_time, int chars_h, int chars_v, int64_t seed, int64_t start) {
    return std::string(REPLAY_MAGIC) + " " + std::to_string(REPLAY_VERSION) + "\n" +
           "# A df replay: play it with replay_play = <this file> in df-config.txt.\n" +
           "frame_time " + std::to_string(frame_time) + "\n" + "window_chars " +
           std::to_string(chars_h) + " " + std::to_string(chars_v) + "\n" + "seed " +
           std::to_string(seed) + "\n" + "start " + std::to_string(start) + "\n";
}

std::string replayAudioOffsetLine(int milliseconds) {
    return "audio_offset " + std::to_string(milliseconds) + "\n";
}

std::string replayRandLine(const std::vector<int64_t>& values) {
    std::string line = "rand";
    for (const int64_t v : values) {
        line += ' ';
        line += std::to_string(v);
    }
    return line + "\n";
}

std::string replayClockLine(int step, int64_t predicted, const std::vector<int64_t>& readings) {
    std::vector<int64_t> deltas;
    deltas.reserve(readings.size());
    int64_t previous = predicted;
    for (const int64_t r : readings) {
        deltas.push_back(r - previous);
        previous = r;
    }
    while (!deltas.empty() && deltas.back() == 0) {
        deltas.pop_back();
    }
    std::string line = std::to_string(step) + " clock";
    for (const int64_t d : deltas) {
        line += ' ';
        line += std::to_string(d);
    }
    line += "\n";
    return line;
}

void addReplayInput(const ReplayInput& input, int64_t step_start, InputBatch& batch) {
    if (input.kind == ReplayInput::Kind::FOCUS_LOST) {
        batch.focus_lost = true;
        return;
    }
    const std::size_t before = batch.transitions.size();
    addScriptedEvent({input.step, static_cast<ScriptedEvent::Kind>(input.kind), input.key}, batch);
    if (batch.transitions.size() > before) {
        batch.transitions.back().stamp = step_start + (input.stamped ? input.stamp_offset : 0);
    }
}

std::string replayInputLine(const ReplayInput& input) {
    std::string line = std::to_string(input.step);
    switch (input.kind) {
        case ReplayInput::Kind::PRESS:
            line += " press " + std::string(Keyboard::keyName(input.key));
            break;
        case ReplayInput::Kind::RELEASE:
            line += " release " + std::string(Keyboard::keyName(input.key));
            break;
        case ReplayInput::Kind::CLOSE:
            line += " close";
            break;
        case ReplayInput::Kind::FOCUS_LOST:
            line += " focus-lost";
            break;
    }
    line += "\n";
    return line;
}

std::string replayStampLine(int step, int64_t offset) {
    return std::to_string(step) + " at " + std::to_string(offset) + "\n";
}

std::string replayLogLine(const ReplayLogLine& line) {
    return std::to_string(line.step) + " log " + escapeLogText(line.text) + "\n";
}

std::string replayMusicOpenLine(int step, int id, bool opened, int64_t length) {
    return std::to_string(step) + " music " + std::to_string(id) +
           (opened ? " open " + std::to_string(length) : std::string(" failed")) + "\n";
}

std::string replayMusicStatusLine(int id, const ReplayStatusChange& change) {
    return std::to_string(change.step) + " music " + std::to_string(id) + " " +
           statusName(change.status) + " " + std::to_string(change.query) + "\n";
}

std::string replayMusicOffsetLine(int step, int id, int64_t offset) {
    return std::to_string(step) + " music " + std::to_string(id) + " offset " +
           std::to_string(offset) + "\n";
}

std::string replayEndLine(int steps) { return std::to_string(steps) + " end\n"; }

}  // namespace df
