// Fuzzes the configuration parser. Besides not crashing: at most one diagnostic a line, in line
// order, each short and on one line; every setting stays within its range; and the settings it
// ends with, written out as a file, read back to exactly the same settings without complaint.

#include "ConfigParser.h"
#include "FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using C = df::Configuration;

/// The settings as a file the parser reads back to the same settings.
std::string writeConfig(const C& c) {
    // Writes one "key = value" line. The value is not quoted or escaped, so this relies on what
    // checkSettings demands: no comment sign, newline or outer blanks in a text value.
    const auto line = [](const char* key, const std::string& value) {
        return std::string(key) + " = " + value + "\n";
    };
    const auto number = [&line](const char* key, auto value) {
        return line(key, std::to_string(value));
    };
    // Each enum is written as one of two words, so a third enumerator would come out as the second
    // word. A plain setting added to the configuration needs a line here and a comparison in
    // sameConfig, or the round trip does not cover it.
    return number("window_horizontal_pixels", c.window_horizontal_pixels) +
           number("window_vertical_pixels", c.window_vertical_pixels) +
           number("window_horizontal_chars", c.window_horizontal_chars) +
           number("window_vertical_chars", c.window_vertical_chars) +
           line("window_title", c.window_title) + number("frame_time", c.frame_time) +
           number("random_seed", c.random_seed) + line("log_file", c.log_file) +
           line("font_file", c.font_file) +
           line("display", c.display == C::Display::WINDOW ? "window" : "headless") +
           line("clock", c.clock == C::ClockMode::REAL ? "real" : "virtual") +
           line("audio", c.audio == C::Audio::DEVICE ? "device" : "simulated") +
           line("input_script", c.input_script) + line("frame_dump", c.frame_dump) +
           number("max_steps", c.max_steps) + line("replay_record", c.replay_record) +
           line("replay_play", c.replay_play) +
           line("fullscreen", c.fullscreen ? "true" : "false") +
           number("music_volume", c.music_volume) + line("pad_log", c.pad_log ? "true" : "false");
}

// Compares the settings that writeConfig writes, field by field, so the two lists must stay in
// step.
bool sameConfig(const C& a, const C& b) {
    return a.window_horizontal_pixels == b.window_horizontal_pixels &&
           a.window_vertical_pixels == b.window_vertical_pixels &&
           a.window_horizontal_chars == b.window_horizontal_chars &&
           a.window_vertical_chars == b.window_vertical_chars && a.window_title == b.window_title &&
           a.frame_time == b.frame_time && a.random_seed == b.random_seed &&
           a.log_file == b.log_file && a.font_file == b.font_file && a.display == b.display &&
           a.clock == b.clock && a.audio == b.audio && a.input_script == b.input_script &&
           a.frame_dump == b.frame_dump && a.max_steps == b.max_steps &&
           a.replay_record == b.replay_record && a.replay_play == b.replay_play &&
           a.fullscreen == b.fullscreen && a.music_volume == b.music_volume &&
           a.pad_log == b.pad_log;
}

bool blankAtEnds(const std::string& s) {
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; };
    // The empty check comes first because front() and back() are undefined on an empty string. An
    // empty value has no blanks at its ends and passes.
    return !s.empty() && (blank(s.front()) || blank(s.back()));
}

// Must hold for any input at all: a line the parser rejects may not leave a setting outside its
// range. The limits here repeat the parser's, so a range changed there has to be changed here too.
void checkSettings(const C& c) {
    FUZZ_CHECK(c.window_horizontal_pixels >= 1 && c.window_horizontal_pixels <= 16384);
    FUZZ_CHECK(c.window_vertical_pixels >= 1 && c.window_vertical_pixels <= 16384);
    FUZZ_CHECK(c.window_horizontal_chars >= 1 && c.window_horizontal_chars <= 1000);
    FUZZ_CHECK(c.window_vertical_chars >= 1 && c.window_vertical_chars <= 1000);
    FUZZ_CHECK(c.frame_time >= 1 && c.frame_time <= 1000);
    // Zero is allowed here, unlike for the sizes and the frame time.
    FUZZ_CHECK(c.max_steps >= 0);
    FUZZ_CHECK(!c.log_file.empty() && !c.font_file.empty());
    FUZZ_CHECK(c.music_volume >= 0 && c.music_volume <= 100);
    // Every binding names real keys, at least one control, and no physical key or pad control
    // for two keys.
    std::vector<df::Keyboard::Key> physical;
    // The list of physical keys seen is shared by all bindings, so a key is caught whether it
    // comes twice in one binding or in two different ones.
    for (const df::KeyBinding& b : c.key_bindings) {
        FUZZ_CHECK(b.key >= 0 && b.key < df::Keyboard::KEY_COUNT && !b.physical.empty());
        for (const df::Keyboard::Key k : b.physical) {
            FUZZ_CHECK(k >= 0 && k < df::Keyboard::KEY_COUNT);
            // Searched before the key is added; the other way round it would find itself and fail
            // each time.
            FUZZ_CHECK(std::find(physical.begin(), physical.end(), k) == physical.end());
            physical.push_back(k);
        }
    }
    std::vector<df::PadControl> controls;
    for (const df::PadBinding& b : c.pad_bindings) {
        FUZZ_CHECK(b.key >= 0 && b.key < df::Keyboard::KEY_COUNT && !b.controls.empty());
        for (const df::PadControl& pc : b.controls) {
            // Same rule for pad controls, compared with their own equality operator.
            FUZZ_CHECK(std::find(controls.begin(), controls.end(), pc) == controls.end());
            controls.push_back(pc);
        }
    }
    // A value never keeps the comment, the line end or the blanks around it.
    for (const std::string* s : {&c.window_title, &c.log_file, &c.font_file, &c.input_script,
                                 &c.frame_dump, &c.replay_record, &c.replay_play}) {
        // A title such as "a # b" would be written out whole and then lose its end as a comment on
        // the second parse, so the round trip depends on this check.
        FUZZ_CHECK(s->find_first_of("#\n") == std::string::npos);
        FUZZ_CHECK(!blankAtEnds(*s));
    }
}

}  // namespace

// libFuzzer calls this once for each input. The data has no terminating NUL, so the view carries
// the size. All state is local, so one input cannot affect the next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    C config;
    std::vector<df::Diagnostic> diagnostics;
    df::parseConfiguration(text, config, diagnostics);

    const int lines = fuzzcheck::lineCount(text);
    int previous_line = 0;
    for (const df::Diagnostic& d : diagnostics) {
        fuzzcheck::checkMessage(d, lines, /*line_zero_allowed=*/false);
        FUZZ_CHECK(d.line > previous_line);
        previous_line = d.line;
    }
    // Comes before the round trip, which writes the values out unescaped and needs them to be well
    // formed.
    checkSettings(config);

    C again;
    std::vector<df::Diagnostic> again_diagnostics;
    // Parsed into a fresh configuration, so a setting that the second parse fails to read shows up
    // as its default. Where the first parse left that same default, only the diagnostics can show
    // the failure.
    df::parseConfiguration(writeConfig(config), again, again_diagnostics);
    // Empty text settings are written as a key with nothing after the equals sign, and these must
    // be accepted without complaint as well.
    FUZZ_CHECK(again_diagnostics.empty());
    FUZZ_CHECK(sameConfig(config, again));
    return 0;
}
