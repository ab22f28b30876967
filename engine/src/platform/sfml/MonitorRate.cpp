#include "platform/sfml/MonitorRate.h"

#include <cmath>

namespace df {

int refreshRateOf(const MonitorMode& mode) {
    if (mode.dot_clock == 0 || mode.h_total == 0 || mode.v_total == 0) {
        return 0;
    }
    // An interlaced mode shows a field, half the lines, each vertical period; a double-scanned
    // one shows each line twice.
    double lines = mode.v_total;
    lines *= mode.interlaced ? 0.5 : 1.0;
    lines *= mode.double_scan ? 2.0 : 1.0;
    const double rate = static_cast<double>(mode.dot_clock) / (mode.h_total * lines);
    return static_cast<int>(std::lround(rate));
}

std::optional<MonitorMode> monitorAt(const std::vector<MonitorMode>& monitors, int x, int y) {
    for (const MonitorMode& m : monitors) {
        const int64_t dx = static_cast<int64_t>(x) - m.x;
        const int64_t dy = static_cast<int64_t>(y) - m.y;
        if (dx >= 0 && dy >= 0 && dx < m.width && dy < m.height) {
            return m;
        }
    }
    return std::nullopt;
}

}  // namespace df
