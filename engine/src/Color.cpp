/*
 * Looks a colour name up in a fixed table by exact, case-sensitive comparison; "Red" or an empty
 * name matches no entry and gives nullopt.
 */
#include "df/Color.h"

#include <array>
#include <utility>

namespace df {

std::optional<Color> colorFromName(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, Color>, 8> NAMES = {{
        {"black", BLACK},
        {"red", RED},
        {"green", GREEN},
        {"yellow", YELLOW},
        {"blue", BLUE},
        {"magenta", MAGENTA},
        {"cyan", CYAN},
        {"white", WHITE},
    }};
    for (const auto& [candidate, color] : NAMES) {
        if (candidate == name) {
            return color;
        }
    }
    return std::nullopt;
}

}  // namespace df
