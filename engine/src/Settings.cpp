/*
 * Turns the text of engine settings into Configuration fields and back. Everything hangs on one
 * constant table: each row pairs a key with a function that reads a value and one that shows it,
 * mostly instances of a few templates bound to a field, its range or its names. A caller finds the
 * row with findSetting and calls its read with the full key, which a family needs to tell its
 * members apart. The readers written out here check a value before they store it, so a rejected
 * one leaves the configuration alone; the controls' settings are passed on to setControlSetting.
 */
#include "Settings.h"

#include "ControlsConfig.h"
#include "TextFields.h"

#include <array>
#include <cstdint>
#include <limits>
#include <utility>

namespace df {

namespace {

using C = Configuration;
using Problem = std::optional<std::string>;

constexpr int INT_MAX_VALUE = std::numeric_limits<int>::max();

// How each kind of value is read and shown. The ranges and names are template arguments, so that
// a row of the table below says everything about its setting.

template <int C::*FIELD, int LOW, int HIGH>
Problem readWhole(std::string_view key, std::string_view value, C& config) {
    // The second argument is true only in the readers whose range includes negative numbers,
    // readSeed and readAudioOffset. The range is tested on the 64-bit number, before narrowing:
    // 4294967297 is refused instead of wrapping to 1 and passing.
    const std::optional<std::int64_t> number = parseDecimal(value, false);
    if (!number || *number < LOW || *number > HIGH) {
        return std::string(key) + " must be a whole number from " + std::to_string(LOW) + " to " +
               std::to_string(HIGH) + ", not " + quoted(value);
    }
    // Cannot lose anything, since LOW and HIGH are ints and the number lies between them.
    config.*FIELD = static_cast<int>(*number);
    return std::nullopt;
}

template <int C::*FIELD>
std::string showWhole(const C& config) {
    return std::to_string(config.*FIELD);
}

/// EMPTY_MEANS_NONE: an optional path, unset when empty; the others need a value.
template <std::string C::*FIELD, bool EMPTY_MEANS_NONE>
Problem readText(std::string_view key, std::string_view value, C& config) {
    // With EMPTY_MEANS_NONE the empty text is stored like any other, which also clears a value set
    // earlier.
    if (value.empty() && !EMPTY_MEANS_NONE) {
        return std::string(key) + " must not be empty";
    }
    config.*FIELD = std::string(value);
    return std::nullopt;
}

template <std::string C::*FIELD>
std::string showText(const C& config) {
    return config.*FIELD;
}

// The order of the pairs is the order in which readChoice's message lists the names.
template <typename E, std::size_t N>
using Names = std::array<std::pair<std::string_view, E>, N>;

// Names must match exactly, including case. NAMES is a reference template argument, so the table
// it refers to needs static storage, as the namespace-scope constants below have.
template <auto C::*FIELD, const auto& NAMES>
Problem readChoice(std::string_view key, std::string_view value, C& config) {
    for (const auto& [name, choice] : NAMES) {
        if (name == value) {
            config.*FIELD = choice;
            return std::nullopt;
        }
    }
    std::string expected;
    const std::size_t n = NAMES.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Nothing goes before the first name, " or " before the last and a comma before those
        // between. Two names give 'window' or 'headless'; three would give 'a', 'b' or 'c'.
        // Testing i == 0 first keeps a single name free of " or ".
        expected += (i == 0 ? "" : i + 1 == n ? " or " : ", ");
        expected += '\'';
        expected += NAMES[i].first;
        expected += '\'';
    }
    return std::string(key) + " must be " + expected + ", not " + quoted(value);
}

// The reverse of readChoice, over the same table. A field value that the table doesn't name shows
// as empty text, so a new enumerator needs a pair there too.
template <auto C::*FIELD, const auto& NAMES>
std::string showChoice(const C& config) {
    for (const auto& [name, choice] : NAMES) {
        if (choice == config.*FIELD) {
            return std::string(name);
        }
    }
    return {};
}

constexpr Names<C::Display, 2> DISPLAY_NAMES{
    {{"window", C::Display::WINDOW}, {"headless", C::Display::HEADLESS}}};
constexpr Names<C::ClockMode, 2> CLOCK_NAMES{
    {{"real", C::ClockMode::REAL}, {"virtual", C::ClockMode::VIRTUAL}}};
constexpr Names<C::Audio, 2> AUDIO_NAMES{
    {{"device", C::Audio::DEVICE}, {"simulated", C::Audio::SIMULATED}}};
constexpr Names<C::FrameRedraw, 2> FRAME_REDRAW_NAMES{
    {{"changed", C::FrameRedraw::CHANGED}, {"full", C::FrameRedraw::FULL}}};
// Lets a bool go through readChoice like an enum; only these two words are accepted, so "1" or
// "yes" is an error.
constexpr Names<bool, 2> SWITCH_NAMES{{{"true", true}, {"false", false}}};
constexpr Names<C::LoopPriority, 2> LOOP_PRIORITY_NAMES{
    {{"raised", C::LoopPriority::RAISED}, {"normal", C::LoopPriority::NORMAL}}};

// The key is unused, but the parameter must stay for the function to fit Setting::read. There is
// no range test: whatever parses as a 64-bit number is a valid seed.
Problem readSeed(std::string_view /*key*/, std::string_view value, C& config) {
    const std::optional<std::int64_t> seed = parseDecimal(value, true);
    if (!seed) {
        return "random_seed must be a whole number that fits in 64 bits, not " + quoted(value);
    }
    config.random_seed = *seed;
    return std::nullopt;
}

std::string showSeed(const C& config) { return std::to_string(config.random_seed); }

Problem readRenderRate(std::string_view /*key*/, std::string_view value, C& config) {
    // The word is tried before the number and stored as a marker value in the same int field.
    if (value == "step") {
        config.render_rate = C::RENDER_RATE_STEP;
        return std::nullopt;
    }
    const std::optional<std::int64_t> rate = parseDecimal(value, false);
    if (!rate || *rate > C::MAX_RENDER_RATE) {
        return "render_rate must be 'step' or a whole number of frames a second from 0 (the "
               "display's rate) to " +
               std::to_string(C::MAX_RENDER_RATE) + ", not " + quoted(value);
    }
    config.render_rate = static_cast<int>(*rate);
    return std::nullopt;
}

std::string showRenderRate(const C& config) {
    // The marker shows as its word, so the text can be read back. RENDER_RATE_STEP must therefore
    // stay outside 0 to MAX_RENDER_RATE, or a plain rate equal to it would show as "step".
    return config.render_rate == C::RENDER_RATE_STEP ? "step" : std::to_string(config.render_rate);
}

Problem readAudioOffset(std::string_view /*key*/, std::string_view value, C& config) {
    if (value == "auto") {
        config.audio_offset = C::AUDIO_OFFSET_AUTO;
        return std::nullopt;
    }
    const std::optional<std::int64_t> ms = parseDecimal(value, true);
    // The range is the same on both sides of zero, both ends included. AUDIO_OFFSET_AUTO has to
    // lie outside it, for the same reason as the render rate's marker.
    if (!ms || *ms < -C::MAX_AUDIO_OFFSET || *ms > C::MAX_AUDIO_OFFSET) {
        return "audio_offset must be 'auto' or a whole number of milliseconds from -" +
               std::to_string(C::MAX_AUDIO_OFFSET) + " to " + std::to_string(C::MAX_AUDIO_OFFSET) +
               ", not " + quoted(value);
    }
    config.audio_offset = static_cast<int>(*ms);
    return std::nullopt;
}

std::string showAudioOffset(const C& config) {
    return config.audio_offset == C::AUDIO_OFFSET_AUTO ? "auto"
                                                       : std::to_string(config.audio_offset);
}

/// The controls' settings (switches, volume, bindings) have their own reader.
Problem readControl(std::string_view key, std::string_view value, C& config) {
    // Starts out unset, so it reports success unless setControlSetting fills it in.
    Problem problem;
    setControlSetting(key, value, config, problem);
    return problem;
}

// Spells a bool as SWITCH_NAMES does, for the switches that readControl reads.
template <bool C::*FIELD>
std::string showSwitch(const C& config) {
    return config.*FIELD ? "true" : "false";
}

// One text stands for the whole family. It says only whether any binding is set and, unlike what
// the other settings show, cannot be read back as a value.
std::string showKeyBindings(const C& config) { return config.key_bindings.empty() ? "" : "(set)"; }

std::string showPadBindings(const C& config) { return config.pad_bindings.empty() ? "" : "(set)"; }

// The engine's settings. To add one: a field in Configuration (df/Configuration.h) whose
// initialiser is the default, a row here (key, family or not, the default as text, how it is
// read and shown), and a line for it in the game's packaging/df-config.txt ("# key = default")
// and in the settings table of docs/playing.md, which show the game's defaults. The tests
// Settings.test.cpp (table and Configuration) and SettingsDocs.test.cpp (table and the game's
// two lists) fail until all four agree.
const std::array<Setting, 27> SETTINGS = {{
    {"window_horizontal_pixels", false, "1024", readWhole<&C::window_horizontal_pixels, 1, 16384>,
     showWhole<&C::window_horizontal_pixels>},
    {"window_vertical_pixels", false, "768", readWhole<&C::window_vertical_pixels, 1, 16384>,
     showWhole<&C::window_vertical_pixels>},
    {"window_horizontal_chars", false, "80", readWhole<&C::window_horizontal_chars, 1, 1000>,
     showWhole<&C::window_horizontal_chars>},
    {"window_vertical_chars", false, "24", readWhole<&C::window_vertical_chars, 1, 1000>,
     showWhole<&C::window_vertical_chars>},
    {"window_title", false, "df", readText<&C::window_title, true>, showText<&C::window_title>},
    {"frame_time", false, "33", readWhole<&C::frame_time, 1, 1000>, showWhole<&C::frame_time>},
    {"random_seed", false, "0", readSeed, showSeed},
    {"log_file", false, "df.log", readText<&C::log_file, false>, showText<&C::log_file>},
    {"font_file", false, "df-font.ttf", readText<&C::font_file, false>, showText<&C::font_file>},
    {"display", false, "window", readChoice<&C::display, DISPLAY_NAMES>,
     showChoice<&C::display, DISPLAY_NAMES>},
    {"clock", false, "real", readChoice<&C::clock, CLOCK_NAMES>,
     showChoice<&C::clock, CLOCK_NAMES>},
    {"audio", false, "device", readChoice<&C::audio, AUDIO_NAMES>,
     showChoice<&C::audio, AUDIO_NAMES>},
    {"input_script", false, "", readText<&C::input_script, true>, showText<&C::input_script>},
    {"frame_dump", false, "", readText<&C::frame_dump, true>, showText<&C::frame_dump>},
    {"max_steps", false, "0", readWhole<&C::max_steps, 0, INT_MAX_VALUE>, showWhole<&C::max_steps>},
    {"replay_record", false, "", readText<&C::replay_record, true>, showText<&C::replay_record>},
    {"replay_play", false, "", readText<&C::replay_play, true>, showText<&C::replay_play>},
    {"render_rate", false, "0", readRenderRate, showRenderRate},
    {"frame_redraw", false, "changed", readChoice<&C::frame_redraw, FRAME_REDRAW_NAMES>,
     showChoice<&C::frame_redraw, FRAME_REDRAW_NAMES>},
    {"loop_priority", false, "raised", readChoice<&C::loop_priority, LOOP_PRIORITY_NAMES>,
     showChoice<&C::loop_priority, LOOP_PRIORITY_NAMES>},
    {"fullscreen", false, "false", readControl, showSwitch<&C::fullscreen>},
    {"music_volume", false, "100", readControl, showWhole<&C::music_volume>},
    {"bind_", true, "", readControl, showKeyBindings},
    {"pad_", true, "", readControl, showPadBindings},
    {"pad_log", false, "false", readControl, showSwitch<&C::pad_log>},
    {"audio_offset", false, "0", readAudioOffset, showAudioOffset},
    {"show_timing", false, "false", readChoice<&C::show_timing, SWITCH_NAMES>,
     showChoice<&C::show_timing, SWITCH_NAMES>},
}};

}  // namespace

// The span refers to the constant table, so it and pointers to its rows stay valid for the whole
// run.
std::span<const Setting> settings() { return SETTINGS; }

const Setting* findSetting(std::string_view key) {
    // Exact names go first, over the whole table. "pad_log" also begins with the family prefix
    // "pad_", whose row stands earlier, so a single pass testing both would take it for a pad
    // binding.
    for (const Setting& s : SETTINGS) {
        if (!s.is_family && s.key == key) {
            return &s;
        }
    }
    // Only keys without a row of their own get here: "pad_x" finds the "pad_" row, and the bare
    // prefix "pad_" does too. The first matching family wins, so a prefix that extends another
    // would have to stand before it.
    for (const Setting& s : SETTINGS) {
        if (s.is_family && key.starts_with(s.key)) {
            return &s;
        }
    }
    return nullptr;
}

}  // namespace df
