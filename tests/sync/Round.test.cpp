// A round's arithmetic: which beat a press is held against, the median and the spread.
#include "Round.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int64_t START_US = 1'000'000;
constexpr int64_t PERIOD_US = 500'000;

struct PressCase {
    int64_t time_us;
    double error_ms;
};

TEST(Round, HoldsEachPressAgainstTheNearestBeat) {
    const PressCase cases[] = {
        {START_US + 40'000, 40.0},                     // first beat, late
        {START_US + 3 * PERIOD_US - 30'000, -30.0},    // early for the fourth beat
        {START_US + 7 * PERIOD_US + 249'000, 249.0},   // just before half way: still the late side
        {START_US + 7 * PERIOD_US + 250'000, -250.0},  // half way counts for the next beat
        {START_US - 20'000, -20.0},                    // before the first beat, early for it
        {START_US - 400'000, -400.0},                  // nothing comes before the first beat
    };
    for (const PressCase& c : cases) {
        Round round(START_US, PERIOD_US);
        round.press(c.time_us);
        EXPECT_DOUBLE_EQ(round.result().median_ms, c.error_ms) << c.time_us;
    }
}

TEST(Round, MedianAndSpreadOfItsPresses) {
    struct Case {
        std::vector<int64_t> errors_us;
        double median_ms;
        double spread_ms;
    };
    const Case cases[] = {
        {{40'000, 40'000, 40'000, 40'000}, 40.0, 0.0},
        {{60'000, -60'000, 60'000, -60'000}, 0.0, 60.0},
        // One wild press moves neither figure much: that is why they are medians.
        {{10'000, 12'000, 14'000, 16'000, 200'000}, 14.0, 2.0},
        {{-5'000, 5'000, 15'000}, 5.0, 10.0},
    };
    for (const Case& c : cases) {
        Round round(START_US, PERIOD_US);
        for (std::size_t i = 0; i < c.errors_us.size(); ++i) {
            round.press(START_US + static_cast<int64_t>(i + 1) * PERIOD_US + c.errors_us[i]);
        }
        const RoundResult result = round.result();
        EXPECT_EQ(result.presses, static_cast<int>(c.errors_us.size()));
        EXPECT_DOUBLE_EQ(result.median_ms, c.median_ms);
        EXPECT_DOUBLE_EQ(result.spread_ms, c.spread_ms);
    }
}

TEST(Round, NoPressesGiveZeros) {
    const RoundResult result = Round(START_US, PERIOD_US).result();
    EXPECT_EQ(result.presses, 0);
    EXPECT_EQ(result.median_ms, 0.0);
    EXPECT_EQ(result.spread_ms, 0.0);
}

TEST(Round, MarkerIsLitForTheFlashAfterEachBeat) {
    const Round round(START_US, PERIOD_US);
    const struct {
        int64_t time_us;
        bool lit;
    } cases[] = {
        {START_US - 1, false},
        {START_US, true},
        {START_US + 99'999, true},
        {START_US + 100'000, false},
        {START_US + PERIOD_US, true},
        {START_US + 5 * PERIOD_US + 50'000, true},
        {START_US + 5 * PERIOD_US - 1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(round.onBeat(c.time_us, 100'000), c.lit) << c.time_us;
    }
}

TEST(Median, OfOddAndEvenCounts) {
    EXPECT_DOUBLE_EQ(median({3, 1, 2}), 2.0);
    EXPECT_DOUBLE_EQ(median({4, 1, 3, 2}), 2.5);
    EXPECT_DOUBLE_EQ(median({}), 0.0);
}

}  // namespace
