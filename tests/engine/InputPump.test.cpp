#include "platform/InputPump.h"

#include "platform/SteadyTime.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace {

/// A time line that moves only when slept on, by what was asked plus an overshoot.
struct FakeTime {
    int64_t now = 0;
    int64_t overshoot = 0;
    std::vector<int64_t> asked;  ///< every sleep's target
};

class CountingPump : public df::InputPump {
public:
    explicit CountingPump(const FakeTime& time) : m_time(time) {}
    void pump() override { at.push_back(m_time.now); }
    std::vector<int64_t> at;  ///< the time of each pump

private:
    const FakeTime& m_time;
};

struct SliceCase {
    int64_t deadline;
    int64_t overshoot;
};

// Between two reads of the window the loop never sleeps past PUMP_SLICE_US (plus the sleep's own
// overshoot), the last slice ends on the deadline itself, and the window is read once after it.
TEST(InputPump, SleepsToTheDeadlineInSlicesReadingTheInputBetween) {
    const SliceCase cases[] = {{10000, 0}, {10000, 150}, {999, 0}, {2000, 0}, {0, 0}, {-5, 0}};
    for (const SliceCase& c : cases) {
        SCOPED_TRACE("deadline " + std::to_string(c.deadline) + ", overshoot " +
                     std::to_string(c.overshoot));
        FakeTime time;
        time.overshoot = c.overshoot;
        CountingPump pump(time);
        df::sleepUntilPumping(
            c.deadline, &pump, [&] { return time.now; },
            [&](int64_t until) {
                time.asked.push_back(until);
                time.now = std::max(time.now, until) + time.overshoot;
            });
        ASSERT_FALSE(pump.at.empty());
        EXPECT_GE(pump.at.back(), c.deadline) << "the last read is at or after the deadline";
        for (std::size_t i = 1; i < pump.at.size(); ++i) {
            EXPECT_LE(pump.at[i] - pump.at[i - 1], df::PUMP_SLICE_US + c.overshoot);
        }
        for (const int64_t until : time.asked) {
            EXPECT_LE(until, c.deadline) << "no slice ends after the deadline";
        }
        if (c.deadline > 0) {
            ASSERT_FALSE(time.asked.empty());
            EXPECT_EQ(time.asked.back(), c.deadline);
        } else {
            EXPECT_TRUE(time.asked.empty()) << "a past deadline does not sleep";
        }
        EXPECT_EQ(pump.at.size(), time.asked.size() + 1);
    }
}

TEST(InputPump, WithoutAPumpSleepsInOnePiece) {
    std::vector<int64_t> asked;
    df::sleepUntilPumping(
        10000, nullptr, [] { return int64_t{0}; }, [&](int64_t until) { asked.push_back(until); });
    EXPECT_EQ(asked, std::vector<int64_t>{10000});
}

// Waiting on a handle ends when it has something to read, not at the deadline, and otherwise at
// the deadline, never before it.
TEST(InputPump, AWaitOnAHandleEndsWhenItIsReadableOrAtTheDeadline) {
#if defined(_WIN32)
    EXPECT_FALSE(df::waitReadableUntil(0, df::steadyMicros()));
    GTEST_SKIP() << "no handles to wait on here";
#else
    std::array<int, 2> fds{};
    ASSERT_EQ(pipe(fds.data()), 0);
    const int64_t soon = df::steadyMicros() + 1000;
    ASSERT_TRUE(df::waitReadableUntil(fds[0], soon));
    EXPECT_GE(df::steadyMicros(), soon) << "an empty pipe waits for the deadline";
    ASSERT_EQ(write(fds[1], "k", 1), 1);
    // An hour away: only the byte waiting in the pipe lets the call return.
    ASSERT_TRUE(df::waitReadableUntil(fds[0], df::steadyMicros() + 3600LL * 1000000));
    close(fds[0]);
    close(fds[1]);
#endif
}

}  // namespace
