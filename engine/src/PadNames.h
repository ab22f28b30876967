#pragma once

#include "df/Configuration.h"

#include <optional>
#include <string>
#include <string_view>

namespace df {

/// The axis with the given name: X, Y, Z, R, U, V, POVX or POVY (case-sensitive).
[[nodiscard]] std::optional<PadAxis> padAxisFromName(std::string_view name);
/// The axis's name, as padAxisFromName reads it.
[[nodiscard]] std::string_view padAxisName(PadAxis axis);
/// A control as written in the configuration: "button <n>" or "axis <name><+|->", fields
/// separated by blanks. Buttons run from 0 to MAX_PAD_BUTTON.
[[nodiscard]] std::optional<PadControl> parsePadControl(std::string_view text);
/// The control written the way parsePadControl reads it.
[[nodiscard]] std::string padControlName(const PadControl& control);

/// The highest button number a pad reports (SFML's limit is 32 buttons).
inline constexpr int MAX_PAD_BUTTON = 31;
/// The highest pad number (SFML's limit is 8 pads).
inline constexpr int MAX_PAD_ID = 7;

}  // namespace df
