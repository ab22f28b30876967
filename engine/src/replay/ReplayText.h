#pragma once

#include "platform/MusicStream.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// What the replay file's reader and writer share: its limits, its names and its escapes.

namespace df::replay_text {

inline constexpr int MAX_CHARS = 1000;       // as the configuration allows
inline constexpr int MAX_FRAME_TIME = 1000;  // as the configuration allows
// Clock values stay well inside 64 bits, so that predicting the next step cannot overflow.
inline constexpr int64_t MAX_CLOCK = int64_t{1} << 61;

inline constexpr std::array<std::pair<std::string_view, StreamStatus>, 3> STATUS_NAMES{{
    {"playing", StreamStatus::PLAYING},
    {"paused", StreamStatus::PAUSED},
    {"stopped", StreamStatus::STOPPED},
}};

/// A whole number from low to high, no sign.
std::optional<int64_t> parseWhole(std::string_view s, int64_t low, int64_t high);

/// A log line's text for a replay line: nothing in it may end the line or start a comment.
std::string escapeLogText(std::string_view text);

/// The text escapeLogText wrote, or what is wrong with it.
std::optional<std::string> unescapeLogText(std::string_view escaped_text, std::string& text);

/// A stream status's name in a music line.
std::string statusName(StreamStatus status);

}  // namespace df::replay_text
