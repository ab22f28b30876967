#pragma once

namespace df {

/// The nine places of a view object on the screen, row by row; values are part of the API.
enum ViewObjectLocation {
    UNDEFINED_LOCATION = -1,
    TOP_LEFT = 0,
    TOP_CENTER = 1,
    TOP_RIGHT = 2,
    CENTER_LEFT = 3,
    CENTER_CENTER = 4,
    CENTER_RIGHT = 5,
    BOTTOM_LEFT = 6,
    BOTTOM_CENTER = 7,
    BOTTOM_RIGHT = 8,
};

}  // namespace df
