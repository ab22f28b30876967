#include "ConfigParser.h"

#include "ControlsConfig.h"
#include "TextFields.h"
#include "df/Configuration.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace df {

namespace {

struct IntKey {
    std::string_view name;
    int Configuration::*field;
    int low;
    int high;
};

constexpr int INT_MAX_VALUE = std::numeric_limits<int>::max();

constexpr std::array<IntKey, 6> INT_KEYS = {{
    {"window_horizontal_pixels", &Configuration::window_horizontal_pixels, 1, 16384},
    {"window_vertical_pixels", &Configuration::window_vertical_pixels, 1, 16384},
    {"window_horizontal_chars", &Configuration::window_horizontal_chars, 1, 1000},
    {"window_vertical_chars", &Configuration::window_vertical_chars, 1, 1000},
    {"frame_time", &Configuration::frame_time, 1, 1000},
    {"max_steps", &Configuration::max_steps, 0, INT_MAX_VALUE},
}};

struct StringKey {
    std::string_view name;
    std::string Configuration::*field;
    bool empty_means_none;  // paths that are optional; the others need a value
};

constexpr std::array<StringKey, 7> STRING_KEYS = {{
    {"window_title", &Configuration::window_title, true},
    {"log_file", &Configuration::log_file, false},
    {"font_file", &Configuration::font_file, false},
    {"input_script", &Configuration::input_script, true},
    {"frame_dump", &Configuration::frame_dump, true},
    {"replay_record", &Configuration::replay_record, true},
    {"replay_play", &Configuration::replay_play, true},
}};

/// Keys whose bad value stops the start-up instead of leaving the default: an offset silently
/// dropped would put every song off the beat with nothing to show why.
constexpr std::array<std::string_view, 1> STRICT_KEYS = {"audio_offset"};

std::string_view trim(std::string_view s) {
    constexpr std::string_view blanks = " \t\r";
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

template <typename E, std::size_t N>
std::optional<std::string> setChoice(std::string_view key, std::string_view value, E& field,
                                     const std::array<std::pair<std::string_view, E>, N>& names) {
    for (const auto& [name, choice] : names) {
        if (name == value) {
            field = choice;
            return std::nullopt;
        }
    }
    std::string expected;
    for (std::size_t i = 0; i < N; ++i) {
        expected += (i == 0 ? "" : i + 1 == N ? " or " : ", ");
        expected += '\'';
        expected += names[i].first;
        expected += '\'';
    }
    return std::string(key) + " must be " + expected + ", not " + quoted(value);
}

/// Stores one setting. Returns what was wrong with it, leaving config untouched, or nothing.
std::optional<std::string> setValue(std::string_view key, std::string_view value,
                                    Configuration& config) {
    using C = Configuration;
    for (const IntKey& entry : INT_KEYS) {
        if (entry.name != key) {
            continue;
        }
        const std::optional<std::int64_t> number = parseDecimal(value, false);
        if (!number || *number < entry.low || *number > entry.high) {
            return std::string(key) + " must be a whole number from " + std::to_string(entry.low) +
                   " to " + std::to_string(entry.high) + ", not " + quoted(value);
        }
        config.*entry.field = static_cast<int>(*number);
        return std::nullopt;
    }
    for (const StringKey& entry : STRING_KEYS) {
        if (entry.name != key) {
            continue;
        }
        if (value.empty() && !entry.empty_means_none) {
            return std::string(key) + " must not be empty";
        }
        config.*entry.field = std::string(value);
        return std::nullopt;
    }
    if (key == "random_seed") {
        const std::optional<std::int64_t> seed = parseDecimal(value, true);
        if (!seed) {
            return "random_seed must be a whole number that fits in 64 bits, not " + quoted(value);
        }
        config.random_seed = *seed;
        return std::nullopt;
    }
    if (key == "render_rate") {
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
    if (key == "frame_redraw") {
        return setChoice(
            key, value, config.frame_redraw,
            std::array<std::pair<std::string_view, C::FrameRedraw>, 2>{
                {{"changed", C::FrameRedraw::CHANGED}, {"full", C::FrameRedraw::FULL}}});
    }
    if (key == "show_timing") {
        return setChoice(
            key, value, config.show_timing,
            std::array<std::pair<std::string_view, bool>, 2>{{{"true", true}, {"false", false}}});
    }
    if (key == "loop_priority") {
        return setChoice(
            key, value, config.loop_priority,
            std::array<std::pair<std::string_view, C::LoopPriority>, 2>{
                {{"raised", C::LoopPriority::RAISED}, {"normal", C::LoopPriority::NORMAL}}});
    }
    if (key == "display") {
        return setChoice(key, value, config.display,
                         std::array<std::pair<std::string_view, C::Display>, 2>{
                             {{"window", C::Display::WINDOW}, {"headless", C::Display::HEADLESS}}});
    }
    if (key == "clock") {
        return setChoice(key, value, config.clock,
                         std::array<std::pair<std::string_view, C::ClockMode>, 2>{
                             {{"real", C::ClockMode::REAL}, {"virtual", C::ClockMode::VIRTUAL}}});
    }
    if (key == "audio") {
        return setChoice(key, value, config.audio,
                         std::array<std::pair<std::string_view, C::Audio>, 2>{
                             {{"device", C::Audio::DEVICE}, {"simulated", C::Audio::SIMULATED}}});
    }
    if (key == "audio_offset") {
        if (value == "auto") {
            config.audio_offset = C::AUDIO_OFFSET_AUTO;
            return std::nullopt;
        }
        const std::optional<std::int64_t> ms = parseDecimal(value, true);
        if (!ms || *ms < -C::MAX_AUDIO_OFFSET || *ms > C::MAX_AUDIO_OFFSET) {
            return "audio_offset must be 'auto' or a whole number of milliseconds from -" +
                   std::to_string(C::MAX_AUDIO_OFFSET) + " to " +
                   std::to_string(C::MAX_AUDIO_OFFSET) + ", not " + quoted(value);
        }
        config.audio_offset = static_cast<int>(*ms);
        return std::nullopt;
    }
    std::optional<std::string> problem;
    if (setControlSetting(key, value, config, problem)) {
        return problem;
    }
    return "unknown key " + quoted(key);
}

}  // namespace

void parseConfiguration(std::string_view text, Configuration& config,
                        std::vector<Diagnostic>& diagnostics) {
    // The line that last set each key: a key set twice is most likely a slip, so the later
    // line, which wins, says where the earlier one is.
    std::map<std::string_view, int> set_on;
    LineReader lines(text);
    std::string_view line;
    while (lines.next(line)) {
        const int line_number = lines.number();

        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) {
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            diagnostics.push_back({line_number, "expected 'key = value', not " + quoted(line)});
            continue;
        }
        const std::string_view key = trim(line.substr(0, equals));
        const std::string_view value = trim(line.substr(equals + 1));
        if (key.empty()) {
            diagnostics.push_back({line_number, "missing key before '='"});
            continue;
        }
        if (auto problem = setValue(key, value, config)) {
            const bool strict =
                std::find(STRICT_KEYS.begin(), STRICT_KEYS.end(), key) != STRICT_KEYS.end();
            diagnostics.push_back({line_number, std::move(*problem), strict});
            continue;
        }
        const auto [earlier, first_time] = set_on.try_emplace(key, line_number);
        if (!first_time) {
            diagnostics.push_back({line_number, std::string(key) + " is set again (first on line " +
                                                    std::to_string(earlier->second) +
                                                    "); this line's value is used"});
            earlier->second = line_number;
        }
    }
}

}  // namespace df
