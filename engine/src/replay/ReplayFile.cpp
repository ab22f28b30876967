/*
 * Turns what a run did into the text lines of a replay, and puts a replayed input back into the
 * batch of its step. The line builders keep no state and write to no file: each returns finished
 * text ending in a newline, so the caller decides the order. That order carries meaning, since a
 * stamp line belongs to the key line before it. Clock readings and key stamps are stored relative
 * to a step's start, so the reading side must predict the same start to restore them.
 */
#include "replay/ReplayFile.h"

#include "InputScript.h"
#include "RandFingerprint.h"
#include "TextFields.h"
#include "replay/ReplayText.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>

// Writing a replay, line by line; ReplayParser reads it.

namespace df {

using replay_text::escapeLogText;
using replay_text::statusName;

// A replay's key and close lines are input-script lines: the kinds convert by value.
static_assert(static_cast<int>(ReplayInput::Kind::PRESS) ==
              static_cast<int>(ScriptedEvent::Kind::PRESS));
static_assert(static_cast<int>(ReplayInput::Kind::RELEASE) ==
              static_cast<int>(ScriptedEvent::Kind::RELEASE));
static_assert(static_cast<int>(ReplayInput::Kind::CLOSE) ==
              static_cast<int>(ScriptedEvent::Kind::CLOSE));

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

// With predicted 1000 and readings 1000, 1000, 1250, 1250 in step 7, the differences are 0, 0,
// 250, 0 and the line is "7 clock 0 0 250".
std::string replayClockLine(int step, int64_t predicted, const std::vector<int64_t>& readings) {
    std::vector<int64_t> deltas;
    deltas.reserve(readings.size());
    int64_t previous = predicted;
    for (const int64_t r : readings) {
        deltas.push_back(r - previous);
        previous = r;
    }
    // Only zeros at the end may go: an earlier one holds the place of its reading. If all are
    // zero, or there were no readings, the line ends after "clock".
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
    // FOCUS_LOST has no counterpart checked by the assertions above, so it must return before the
    // cast to ScriptedEvent::Kind.
    if (input.kind == ReplayInput::Kind::FOCUS_LOST) {
        batch.focus_lost = true;
        return;
    }
    // The size shows whether the event added a transition. Without the check, an event that added
    // none would restamp an earlier key, or call back() on an empty vector.
    const std::size_t before = batch.transitions.size();
    addScriptedEvent({input.step, static_cast<ScriptedEvent::Kind>(input.kind), input.key}, batch);
    if (batch.transitions.size() > before) {
        batch.transitions.back().stamp = step_start + (input.stamped ? input.stamp_offset : 0);
    }
}

// The stamp is not part of this line: a stamped key also needs replayStampLine directly after it.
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

// Status STOPPED seen by query 1 of step 12 on stream 0 gives "12 music 0 stopped 1".
std::string replayMusicStatusLine(int id, const ReplayStatusChange& change) {
    return std::to_string(change.step) + " music " + std::to_string(id) + " " +
           statusName(change.status) + " " + std::to_string(change.query) + "\n";
}

// Unlike a status line this has no query number, so several readings in one step are told apart
// only by the order of their lines.
std::string replayMusicOffsetLine(int step, int id, int64_t offset) {
    return std::to_string(step) + " music " + std::to_string(id) + " offset " +
           std::to_string(offset) + "\n";
}

std::string replayEndLine(int steps) { return std::to_string(steps) + " end\n"; }

}  // namespace df
