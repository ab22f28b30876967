/*
 * Checks that df::Clock counts game steps in microseconds: three 1000 ms steps read as 3000000,
 * split() leaves the count running, delta() restarts it, and 2400 steps give 2400000000, above
 * 2147483648.
 */
#include "df/Clock.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

class ClockTest : public dftest::HeadlessEngineTest {
protected:
    void configure(df::Configuration& config) override { config.frame_time = 1000; }
};

TEST_F(ClockTest, FollowsTheVirtualClockAndDoesNotWrapAfterThirtyFiveMinutes) {
    df::Clock clock;
    steps(3);
    EXPECT_EQ(clock.split(), 3000000);
    EXPECT_EQ(clock.delta(), 3000000);
    EXPECT_EQ(clock.split(), 0);
    steps(40 * 60);  // forty minutes: past the 2^31 microseconds a 32-bit count could hold
    EXPECT_EQ(clock.split(), int64_t{2400} * 1000000);
    EXPECT_GT(clock.delta(), int64_t{1} << 31U);
}

}  // namespace
