#pragma once

#include <optional>
#include <string_view>

namespace df {

/// The eight drawing colours; the numeric values are part of the public API.
enum Color {
    UNDEFINED_COLOR = -1,
    BLACK = 0,
    RED = 1,
    GREEN = 2,
    YELLOW = 3,
    BLUE = 4,
    MAGENTA = 5,
    CYAN = 6,
    WHITE = 7,
};

/// The colour used when none is given.
inline constexpr Color COLOR_DEFAULT = WHITE;

/// The colour with the given lower-case name ("red"), if there is one.
[[nodiscard]] std::optional<Color> colorFromName(std::string_view name);

}  // namespace df
