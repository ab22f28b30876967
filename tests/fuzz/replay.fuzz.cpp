// Fuzzes the replay file parser. Besides not crashing: a rejected file gets one short message at
// a line that exists and leaves the caller's replay as it was; an accepted one has settings in
// range, input in step order with real keys, and a reading for every clock step it lists.

#include "FuzzCheck.h"
#include "replay/ReplayFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using Input = df::ReplayInput;

void checkAccepted(const df::Replay& replay) {
    FUZZ_CHECK(replay.frame_time >= 1 && replay.frame_time <= 1000);
    FUZZ_CHECK(replay.chars_h >= 1 && replay.chars_h <= 1000);
    FUZZ_CHECK(replay.chars_v >= 1 && replay.chars_v <= 1000);
    FUZZ_CHECK(replay.steps >= 0);
    for (const auto& [step, readings] : replay.clock) {
        FUZZ_CHECK(step >= 0);
        FUZZ_CHECK(!readings.empty());
    }
    int previous_step = 0;
    for (const Input& input : replay.inputs) {
        FUZZ_CHECK(input.step >= previous_step);
        previous_step = input.step;
        if (input.kind == Input::Kind::PRESS || input.kind == Input::Kind::RELEASE) {
            FUZZ_CHECK(input.key >= 0 && input.key < df::Keyboard::KEY_COUNT);
        } else {
            FUZZ_CHECK(input.key == df::Keyboard::UNDEFINED_KEY);
            FUZZ_CHECK(!input.stamped);  // only key lines have times
        }
        FUZZ_CHECK(!input.stamped || replay.has_stamps);
    }
    previous_step = 0;
    for (const df::ReplayLogLine& line : replay.log_lines) {
        FUZZ_CHECK(line.step >= previous_step && !line.text.empty());
        previous_step = line.step;
        // What the writer makes of the text reads back as the same text.
        df::Replay again;
        df::Diagnostic problem;
        const std::string text = "df-replay 1\nframe_time 1\nwindow_chars 1 1\nseed 1\nstart 0\n" +
                                 df::replayLogLine({0, line.text});
        FUZZ_CHECK(df::parseReplay(text, again, problem));
        FUZZ_CHECK(again.log_lines.size() == 1 && again.log_lines[0].text == line.text);
    }
    for (const df::ReplayMusic& music : replay.musics) {
        FUZZ_CHECK(music.length >= 0);
        for (const df::ReplayStatusChange& change : music.changes) {
            FUZZ_CHECK(change.step >= 0 && change.query >= 0);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    df::Replay replay;
    replay.frame_time = -7;  // a mark that a rejected file must leave in place
    df::Diagnostic error;
    if (df::parseReplay(text, replay, error)) {
        checkAccepted(replay);
    } else {
        FUZZ_CHECK(replay.frame_time == -7 && replay.clock.empty() && replay.inputs.empty());
        // An empty file is reported at line 1.
        fuzzcheck::checkMessage(error, std::max(fuzzcheck::lineCount(text), 1),
                                /*line_zero_allowed=*/false);
    }
    return 0;
}
