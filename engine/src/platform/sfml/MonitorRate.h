#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace df {

/// A monitor as XRandR describes it: where its picture is on the X screen, and the timing of the
/// mode it shows.
struct MonitorMode {
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    uint64_t dot_clock = 0;  ///< pixels a second
    unsigned h_total = 0;    ///< pixels a line, blanking included
    unsigned v_total = 0;    ///< lines a frame, blanking included
    bool interlaced = false;
    bool double_scan = false;
};

/// Frames a second of mode, rounded to a whole number (59.94 gives 60); 0 when its timing is
/// unknown (a virtual screen reports zeros).
int refreshRateOf(const MonitorMode& mode);

/// The monitor whose picture contains the point (x, y) of the screen; the first of them where
/// monitors overlap (mirrored), none where the point is on no monitor.
std::optional<MonitorMode> monitorAt(const std::vector<MonitorMode>& monitors, int x, int y);

}  // namespace df
