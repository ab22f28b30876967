#pragma once

#include "df/Configuration.h"

#include <cstddef>
#include <string>

namespace df {

/// Something a gamepad or dance pad did, as the joystick API or an input script reports it.
struct PadEvent {
    enum class Kind { CONNECTED, REMOVED, BUTTON_PRESSED, BUTTON_RELEASED, AXIS_MOVED };
    Kind kind = Kind::CONNECTED;
    int pad = 0;                ///< the pad's number, from 0
    int button = 0;             ///< BUTTON_PRESSED, BUTTON_RELEASED
    PadAxis axis = PadAxis::X;  ///< AXIS_MOVED
    float position = 0;         ///< AXIS_MOVED: the axis's new position, -100 to 100
    std::string name;           ///< CONNECTED: what the pad calls itself, when known
    /// In an input batch: how many of the batch's key transitions happened before it.
    std::size_t at = 0;
};

}  // namespace df
