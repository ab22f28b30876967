// The real clock's step pacing with frames shown between the steps, on a fake time line: the
// steps keep their period at every frame rate and step length, and the frames give way.

#include "platform/Backends.h"
#include "platform/FramePacer.h"
#include "platform/PacingClock.h"
#include "platform/TimeSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

/// Moves only when something sleeps, works or draws.
struct FakeTime {
    int64_t now = 5000000;
};

df::PacingClock clockOf(FakeTime& time) {
    return {[&time] { return time.now; },
            [&time](int64_t deadline) { time.now = std::max(time.now, deadline); }};
}

/// Each frame costs `cost` of fake time.
class CostlySink final : public df::FrameSink {
public:
    CostlySink(FakeTime& time, int64_t cost) : m_time(time), m_cost(cost) {}
    bool showFrameAt(float /*step_fraction*/) override {
        m_time.now += m_cost;
        ++frames;
        return true;
    }
    int frames = 0;

private:
    FakeTime& m_time;
    int64_t m_cost;
};

/// The start of every step, each step doing work_us of work, as GameManager::step does.
std::vector<int64_t> stepStarts(FakeTime& time, df::TimeSource& source, int steps, int64_t step_us,
                                int64_t work_us) {
    std::vector<int64_t> starts;
    for (int i = 0; i <= steps; ++i) {
        source.beginStep();
        starts.push_back(time.now);
        time.now += work_us;
        source.endStep(step_us);
    }
    return starts;
}

TEST(StepPacing, StepsKeepTheirPeriodAtEveryFrameRateAndStepLength) {
    // After 150 steps a step starts no later than 1 % of their time or one step (whichever is
    // larger) from where its period puts it. Frames that fit between the steps make none late.
    const int64_t rates[] = {1, 2, 5, 10, 30, 60, 144, 1000};
    const int64_t step_ms[] = {1, 2, 5, 16, 33};
    const int64_t costs[] = {300, 1500};
    for (const int64_t rate : rates) {
        for (const int64_t ms : step_ms) {
            for (const int64_t cost : costs) {
                for (const bool lock : {true, false}) {
                    SCOPED_TRACE(testing::Message() << "render_rate " << rate << " frame_time "
                                                    << ms << " cost " << cost << " lock " << lock);
                    FakeTime time;
                    CostlySink sink(time, cost);
                    df::FramePacer pacer(sink, 1000000 / rate, clockOf(time), lock);
                    const std::unique_ptr<df::TimeSource> source =
                        df::makeRealTimeSource(clockOf(time));
                    ASSERT_TRUE(source->setFramePresenter(&pacer));
                    const int64_t step_us = ms * 1000;
                    const int64_t work = std::min<int64_t>(200, step_us / 5);
                    const std::vector<int64_t> starts =
                        stepStarts(time, *source, 150, step_us, work);
                    const int64_t drift = starts.back() - starts.front() - 150 * step_us;
                    EXPECT_GE(drift, 0);
                    EXPECT_LE(drift, std::max(150 * step_us / 100, step_us));
                    EXPECT_GE(sink.frames, 1);
                    const bool fits = work + cost + cost / 4 + df::FramePacer::MARGIN_US <= step_us;
                    if (fits) {
                        for (std::size_t i = 0; i < starts.size(); ++i) {
                            ASSERT_EQ(starts[i], starts.front() + static_cast<int64_t>(i) * step_us)
                                << "step " << i << " began late";
                        }
                    }
                }
            }
        }
    }
}

TEST(StepPacing, CatchesUpAStepThatAFrameMadeLate) {
    // Frames of 2.5 ms over 1 ms steps: each one makes a step late, and the steps after it start
    // at once until they are back on time, so the lateness never adds up.
    FakeTime time;
    CostlySink sink(time, 2500);
    df::FramePacer pacer(sink, 1000000 / 60, clockOf(time));
    const std::unique_ptr<df::TimeSource> source = df::makeRealTimeSource(clockOf(time));
    ASSERT_TRUE(source->setFramePresenter(&pacer));
    const std::vector<int64_t> starts = stepStarts(time, *source, 3000, 1000, 100);
    int64_t worst = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        worst = std::max(worst, starts[i] - starts.front() - static_cast<int64_t>(i) * 1000);
    }
    EXPECT_LE(worst, 2500 + 100);  // one frame and one step's work, never more
    EXPECT_GE(sink.frames, 150);   // still about 60 a second
    EXPECT_LE(starts.back() - starts.front() - 3000 * 1000, 2600);
}

TEST(StepPacing, ASlowStepIsCaughtUpAndOnlyALongStallStartsTheStepsAgain) {
    // Step 10's work takes `stall`. Up to MAX_CATCH_UP_US behind, the steps after it start at
    // once until they are back on their deadlines; further behind, they keep their period from
    // the stall's end instead of rushing through a burst of steps.
    for (const int64_t stall : {int64_t{100000}, int64_t{300000}}) {
        SCOPED_TRACE(testing::Message() << "stall " << stall);
        FakeTime time;
        const std::unique_ptr<df::TimeSource> source = df::makeRealTimeSource(clockOf(time));
        std::vector<int64_t> starts;
        for (int i = 0; i <= 30; ++i) {
            source->beginStep();
            starts.push_back(time.now);
            time.now += i == 10 ? stall : 1000;
            source->endStep(33000);
        }
        EXPECT_EQ(starts[11] - starts[10], stall);
        if (stall < 200000) {
            for (std::size_t i = 20; i < starts.size(); ++i) {
                EXPECT_EQ(starts[i] - starts[0], static_cast<int64_t>(i) * 33000) << "step " << i;
            }
        } else {
            for (std::size_t i = 12; i < starts.size(); ++i) {
                EXPECT_EQ(starts[i] - starts[i - 1], 33000) << "step " << i;
            }
        }
    }
}

}  // namespace
