/*
 * Checks two pure functions on hand-made monitor modes, with no display needed. One derives a
 * refresh rate from a mode's timing, the other picks the monitor that holds a desktop point.
 */
#include "platform/sfml/MonitorRate.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using df::MonitorMode;

MonitorMode mode(uint64_t dot_clock, unsigned h_total, unsigned v_total, bool interlaced = false,
                 bool double_scan = false) {
    MonitorMode m;
    m.dot_clock = dot_clock;
    m.h_total = h_total;
    m.v_total = v_total;
    m.interlaced = interlaced;
    m.double_scan = double_scan;
    return m;
}

TEST(MonitorRate, RateFromTheModesTiming) {
    struct Case {
        const char* name;
        MonitorMode mode;
        int rate;
    };
    // The rate is the dot clock over total pixels per frame, rounded: 148,500,000 / (2200 × 1125)
    // = 60. Interlacing doubles it (74,250,000 gives 30, so 60) and double scan halves it (59.94
    // becomes 29.97, so 30). A zero total must give 0 and not divide.
    const std::vector<Case> cases{
        {"1080p at 60", mode(148'500'000, 2200, 1125), 60},
        {"59.94 rounds to 60", mode(148'351'648, 2200, 1125), 60},
        {"144 Hz", mode(325'080'000, 2080, 1085), 144},
        {"interlaced: a field each period", mode(74'250'000, 2200, 1125, true), 60},
        {"double scan: each line twice", mode(25'175'000, 800, 525, false, true), 30},
        {"a virtual screen's zeros", mode(0, 0, 0), 0},
        {"no lines", mode(148'500'000, 2200, 0), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(df::refreshRateOf(c.mode), c.rate) << c.name;
    }
}

TEST(MonitorRate, MonitorUnderThePoint) {
    MonitorMode left;
    left.width = 1920;
    left.height = 1080;
    // The dot clock serves here only as a tag telling which monitor was found; it must not be 0,
    // which stands for none.
    left.dot_clock = 1;
    MonitorMode right = left;
    right.x = 1920;
    right.y = -200;  // set higher, as a monitor may be
    right.width = 2560;
    right.height = 1440;
    right.dot_clock = 2;
    const std::vector<MonitorMode> monitors{left, right};
    struct Case {
        int x, y;
        uint64_t monitor;  ///< its dot clock, 0 for none
    };
    // Left and top edges belong to a monitor, right and bottom ones do not: x = 1919 is on the
    // left one, 1920 on the right, and 4480 = 1920 + 2560 on neither.
    for (const Case c : {Case{0, 0, 1}, Case{1919, 1079, 1}, Case{1920, 0, 2}, Case{2000, -200, 2},
                         Case{1000, 1080, 0}, Case{-1, 10, 0}, Case{4480, 0, 0}}) {
        const auto found = df::monitorAt(monitors, c.x, c.y);
        EXPECT_EQ(found ? found->dot_clock : 0U, c.monitor) << c.x << "," << c.y;
    }
}

}  // namespace
