/*
 * Reads the replay lines that start with a step number and gathers their content in m_out.
 * stepLine checks the step against the lines before it, then passes the line to a handler chosen
 * by its verb; an empty result means the line was accepted, a string says what is wrong with it.
 * The handlers depend on file order: an at line completes the input just added, a clock line
 * continues from the readings of earlier steps, and a music line needs its stream opened first.
 */
#include "InputScript.h"
#include "RandFingerprint.h"
#include "TextFields.h"
#include "replay/ReplayParser.h"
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

std::optional<std::string> ReplayParser::stepLine(std::string_view text, std::string_view rest) {
    m_in_steps = true;
    const std::string_view step_field = takeField(rest);
    const auto step = parseWhole(step_field, 0, std::numeric_limits<int32_t>::max());
    if (!step) {
        return "step must be a whole number from 0 to " +
               std::to_string(std::numeric_limits<int32_t>::max()) + ", not " + quoted(step_field);
    }
    // The range check above makes this cast lossless.
    const int s = static_cast<int>(*step);
    // An equal step passes, since one step may have many lines.
    if (s < m_last_step) {
        return "step goes backwards (" + std::to_string(s) + " after " +
               std::to_string(m_last_step) + " on line " + std::to_string(m_last_step_line) + ")";
    }
    m_last_step = s;
    m_last_step_line = m_line;
    // Once step 4 has its clock line, m_next_clock is 5: a line of step 5 is accepted here, one of
    // step 6 is not.
    if (s > m_next_clock) {
        // Every step has its clock line, written at its end: a step further on means one is
        // missing, and a file of a few lines could otherwise make a run of billions of steps.
        return "step " + std::to_string(m_next_clock) + " has no clock line (every step " +
               "has one, at its end), but this line is in step " + std::to_string(s);
    }
    const std::string_view verb = takeField(rest);
    if (verb == "press" || verb == "release" || verb == "close") {
        // The script parser gets the unsplit text, because the verb it needs is already gone from
        // rest.
        return inputLine(text, s);
    }
    if (verb == "log") {
        return logLine(s, rest);
    }
    if (verb == "focus-lost") {
        // No key belongs to a lost focus, so the key field is only filled. m_stamp_target stays as
        // it was, so an at line cannot follow.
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
        // With the last clock line at step 99, the checks above let the end line say 99 or 100,
        // but nothing further on.
        m_out.steps = s;
        return noMore(rest);
    }
    if (verb.empty()) {
        return std::string("missing action after the step");
    }
    return "unknown action " + quoted(verb) +
           " (expected press, release, close, focus-lost, at, log, clock, music or end)";
}

std::optional<std::string> ReplayParser::stampLine(int step, std::string_view rest) {
    if (m_stamp_target != m_line - 1 || m_out.inputs.empty() || m_out.inputs.back().step != step) {
        return std::string("an at line must follow a press or release line of its step");
    }
    const std::string_view v = takeField(rest);
    // Unlike the values read by parseWhole, an offset may be negative.
    const std::optional<int64_t> offset = parseDecimal(v, true);
    if (!offset || *offset < -MAX_CLOCK || *offset > MAX_CLOCK) {
        return "at must be a whole number of microseconds, not " + quoted(v);
    }
    // The check above ensures that the last input is the press or release this line belongs to.
    ReplayInput& input = m_out.inputs.back();
    input.stamped = true;
    input.stamp_offset = *offset;
    m_out.has_stamps = true;
    return noMore(rest);
}

std::optional<std::string> ReplayParser::inputLine(std::string_view text, int step) {
    std::vector<ScriptedEvent> events;
    Diagnostic problem;
    if (!parseInputScript(text, events, problem)) {
        return problem.message;
    }
    // The verb is already known to be press, release or close, so a successful parse has an event
    // to give.
    const ScriptedEvent& event = events.front();
    if (event.kind == ScriptedEvent::Kind::PAD) {
        return std::string("a replay holds the keys pads drove, not pad lines");
    }
    // The cast needs press, release and close to have equal values in both Kind enums; reordering
    // one enum alone would turn inputs into others.
    m_out.inputs.push_back({step, static_cast<ReplayInput::Kind>(event.kind), event.key});
    // A close gets no stamp, so an at line after it is refused.
    if (event.kind != ScriptedEvent::Kind::CLOSE) {
        m_stamp_target = m_line;
    }
    return std::nullopt;
}

std::optional<std::string> ReplayParser::logLine(int step, std::string_view rest) {
    // One blank separates the verb from the text; a carriage return ends a CR LF line.
    if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) {
        rest.remove_prefix(1);
    }
    if (!rest.empty() && rest.back() == '\r') {
        rest.remove_suffix(1);
    }
    // unescapeLogText appends to its output, so the string has to start empty.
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

// Readings are stored as differences: the first from the predicted start of the step, each later
// one from the reading before it. With m_predicted at 1000000, the fields 5 20 0 give 1000005,
// 1000025 and 1000025.
std::optional<std::string> ReplayParser::clockLine(int step, std::string_view rest) {
    // stepLine has already refused steps beyond m_next_clock, so past this check step equals it.
    if (step < m_next_clock) {
        return "step " + std::to_string(step) + " has a second clock line";
    }
    int64_t value = m_predicted;
    std::vector<int64_t> readings;
    for (std::string_view field = takeField(rest); !field.empty(); field = takeField(rest)) {
        const std::optional<int64_t> delta = parseDecimal(field, true);
        // Bounding the difference before adding it keeps the sum near 2^62 at most, which int64_t
        // holds; the sum is then bounded in turn.
        if (!delta || *delta < -MAX_CLOCK || *delta > MAX_CLOCK) {
            return "a clock reading must be a whole number of microseconds, not " + quoted(field);
        }
        value += *delta;
        if (value < -MAX_CLOCK || value > MAX_CLOCK) {
            return "clock reading " + quoted(field) + " is out of range";
        }
        // m_last_reading carries over from step to step, so time cannot run backwards anywhere in
        // the file. Equal readings are fine.
        if (value < m_last_reading) {
            return "clock reading " + std::to_string(readings.size() + 1) + " of step " +
                   std::to_string(step) + " goes backwards (" + std::to_string(value) + " after " +
                   std::to_string(m_last_reading) + ")";
        }
        m_last_reading = value;
        readings.push_back(value);
    }
    // Widened before adding, because step may be the largest int32_t.
    m_next_clock = int64_t{step} + 1;
    m_out.last_clock_line = m_line;
    // A step that listed nothing read its predicted time throughout, or nothing at all.
    m_predicted =
        nextPredictedStart(readings.empty() ? m_predicted : readings.front(), m_out.frame_time);
    // Only steps with readings get an entry. The prediction has to be made first, as it uses the
    // front of the list that is moved away here.
    if (!readings.empty()) {
        m_out.clock.emplace(step, std::move(readings));
    }
    return std::nullopt;
}

std::optional<std::string> ReplayParser::musicLine(int step, std::string_view rest) {
    const std::string_view id_field = takeField(rest);
    const auto id = parseWhole(id_field, 0, std::numeric_limits<int32_t>::max());
    if (!id) {
        return "a music stream number must be a whole number, not " + quoted(id_field);
    }
    const auto n = static_cast<std::size_t>(*id);
    const std::string_view what = takeField(rest);
    // These two come before the lookup below, since they are what creates the stream's entry.
    if (what == "open" || what == "failed") {
        return musicOpened(n, what == "open", rest);
    }
    // A stream that failed to open has an entry too, but takes no status or offset lines.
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

std::optional<std::string> ReplayParser::musicOpened(std::size_t n, bool opened,
                                                     std::string_view rest) {
    // The stream number doubles as the index into musics, so numbers must come without gaps: with
    // two entries present, only 2 is accepted. A failed opening uses up a number as well.
    if (n != m_out.musics.size()) {
        return "music " + std::to_string(n) + " is opened out of order (the next stream " + "is " +
               std::to_string(m_out.musics.size()) + ")";
    }
    ReplayMusic music;
    music.opened = opened;
    // A failed stream has no length to read.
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

std::optional<std::string> ReplayParser::musicOffset(int step, ReplayMusic& music,
                                                     std::string_view rest) {
    const std::string_view v = takeField(rest);
    const auto offset = parseWhole(v, 0, MAX_CLOCK);
    if (!offset) {
        return "a playing offset must be a whole number of microseconds, not " + quoted(v);
    }
    // A step may hold several offsets, kept in file order; the first one creates the step's list.
    // They may go down as well as up.
    music.offsets[step].push_back(*offset);
    return noMore(rest);
}

std::optional<std::string> ReplayParser::musicStatus(int step, std::size_t n, StreamStatus status,
                                                     std::string_view rest) {
    ReplayMusic& music = m_out.musics[n];
    const std::string_view q = takeField(rest);
    const auto query = parseWhole(q, 0, std::numeric_limits<int32_t>::max());
    if (!query) {
        return "the status query's number must be a whole number, not " + quoted(q);
    }
    const ReplayStatusChange change{step, static_cast<int>(*query), status};
    // Query numbers must rise strictly within a step: after query 2 of step 7, another 2 or a 1 is
    // refused, while query 0 of step 8 is fine. The steps themselves need no check, as stepLine
    // lets none go backwards.
    if (!music.changes.empty() && music.changes.back().step == step &&
        music.changes.back().query >= change.query) {
        return "status query " + std::to_string(change.query) + " of music " + std::to_string(n) +
               " comes after query " + std::to_string(music.changes.back().query) +
               " of the same step";
    }
    music.changes.push_back(change);
    return noMore(rest);
}

}  // namespace df
