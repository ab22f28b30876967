/*
 * Translates pad axes and controls between their configuration text and their values. One table
 * serves both directions, so the two axis functions agree on each name, and the control functions
 * build on them.
 */
#include "PadNames.h"

#include "TextFields.h"

#include <array>
#include <cstdint>
#include <utility>

namespace df {

namespace {

constexpr std::array<std::pair<std::string_view, PadAxis>, 8> AXIS_NAMES = {{
    {"X", PadAxis::X},
    {"Y", PadAxis::Y},
    {"Z", PadAxis::Z},
    {"R", PadAxis::R},
    {"U", PadAxis::U},
    {"V", PadAxis::V},
    {"POVX", PadAxis::POVX},
    {"POVY", PadAxis::POVY},
}};

}  // namespace

std::optional<PadAxis> padAxisFromName(std::string_view name) {
    for (const auto& [n, axis] : AXIS_NAMES) {
        if (n == name) {
            return axis;
        }
    }
    return std::nullopt;
}

std::string_view padAxisName(PadAxis axis) {
    for (const auto& [n, a] : AXIS_NAMES) {
        if (a == axis) {
            return n;
        }
    }
    return "?";
}

std::optional<PadControl> parsePadControl(std::string_view text) {
    std::string_view rest = text;
    const std::string_view kind = takeField(rest);
    const std::string_view what = takeField(rest);
    // A third field is refused, so "button 3 x" gives nothing, as does a kind with nothing after
    // it.
    if (what.empty() || !takeField(rest).empty()) {
        return std::nullopt;
    }
    PadControl control;
    if (kind == "button") {
        const std::optional<int64_t> n = parseDecimal(what, false);
        // The range is checked on the 64-bit number, before the cast to int: 31 is accepted, 32
        // refused.
        if (!n || *n > MAX_PAD_BUTTON) {
            return std::nullopt;
        }
        control.button = static_cast<int>(*n);
        return control;
    }
    // The last character is the direction and the rest the axis name: "POVX-" gives POVX with
    // positive false. At least two characters, so that a name is left once the sign is off.
    if (kind == "axis" && what.size() >= 2 && (what.back() == '+' || what.back() == '-')) {
        const std::optional<PadAxis> axis = padAxisFromName(what.substr(0, what.size() - 1));
        if (!axis) {
            return std::nullopt;
        }
        control.is_axis = true;
        control.axis = *axis;
        control.positive = what.back() == '+';
        return control;
    }
    return std::nullopt;
}

std::string padControlName(const PadControl& control) {
    if (!control.is_axis) {
        return "button " + std::to_string(control.button);
    }
    return "axis " + std::string(padAxisName(control.axis)) + (control.positive ? "+" : "-");
}

}  // namespace df
