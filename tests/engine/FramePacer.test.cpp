#include "platform/FramePacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using df::FramePacer;

/// A clock that moves only when the pacer sleeps or a frame is drawn.
struct FakeTime {
    int64_t now = 1000000;
};

/// Records every frame: when it began and ended, and the step fraction it was drawn at. Each
/// frame costs `cost` microseconds of fake time.
class RecordingSink : public df::FrameSink {
public:
    struct Shown {
        int64_t begin;
        int64_t end;
        float fraction;
    };
    RecordingSink(FakeTime& time, int64_t cost) : m_time(time), m_cost(cost) {}
    bool showFrameAt(float step_fraction) override {
        const int64_t begin = m_time.now;
        m_time.now += m_cost;
        frames.push_back({begin, m_time.now, step_fraction});
        return true;
    }
    std::vector<Shown> frames;

private:
    FakeTime& m_time;
    int64_t m_cost;
};

struct Step {
    int64_t start;     ///< scheduled
    int64_t began;     ///< when it actually began (late after a frame that overran)
    int64_t deadline;  ///< the next step's scheduled start
};

/// Runs steps of step_us with work_us of work each, like the real clock: after the work the
/// pacer may show frames until the deadline, then the clock sleeps to it (or, late, re-anchors).
std::vector<Step> runSteps(FakeTime& time, FramePacer& pacer, int steps, int64_t step_us,
                           int64_t work_us) {
    std::vector<Step> out;
    int64_t start = time.now;
    for (int i = 0; i < steps; ++i) {
        const int64_t began = time.now;
        time.now += work_us;
        const int64_t deadline = start + step_us;
        pacer.presentUntil(start, step_us, deadline);
        out.push_back({start, began, deadline});
        if (time.now <= deadline) {
            time.now = deadline;
            start = deadline;
        } else {
            start = time.now;  // overran: the next step starts at once
        }
    }
    return out;
}

df::PacingClock clockOf(FakeTime& time) {
    return {[&time] { return time.now; },
            [&time](int64_t deadline) { time.now = std::max(time.now, deadline); }};
}

constexpr int64_t STEP_US = 33000;
constexpr int64_t PERIOD_60 = 1000000 / 60;

TEST(FramePacer, ShowsFramesAtItsRateBetweenSteps) {
    struct Case {
        int64_t period;
        int64_t cost;
        int min_frames;  // over 60 steps (1.98 s)
        int max_frames;
    };
    const Case cases[] = {
        {PERIOD_60, 1000, 116, 120},      // 60 fps, cheap frames
        {PERIOD_60, 8000, 110, 120},      // 60 fps, frames of half a period
        {1000000 / 144, 1000, 280, 286},  // 144 fps
        {1000000 / 20, 1000, 39, 41},     // slower than the steps
    };
    for (const Case& c : cases) {
        for (const bool lock : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "period " << c.period << " cost " << c.cost << " lock " << lock);
            FakeTime time;
            RecordingSink sink(time, c.cost);
            FramePacer pacer(sink, c.period, clockOf(time), lock);
            (void)runSteps(time, pacer, 60, STEP_US, 1500);
            EXPECT_GE(static_cast<int>(sink.frames.size()), c.min_frames);
            EXPECT_LE(static_cast<int>(sink.frames.size()), c.max_frames);
            EXPECT_EQ(pacer.framesShown(), sink.frames.size());
        }
    }
}

TEST(FramePacer, NeverMakesAStepLate) {
    for (const int64_t cost : {500, 4000, 12000, 20000}) {
        for (const bool lock : {true, false}) {
            SCOPED_TRACE(testing::Message() << "cost " << cost << " lock " << lock);
            FakeTime time;
            RecordingSink sink(time, cost);
            FramePacer pacer(sink, PERIOD_60, clockOf(time), lock);
            const std::vector<Step> steps = runSteps(time, pacer, 90, STEP_US, 1500);
            for (const Step& s : steps) {
                EXPECT_EQ(s.began, s.start) << "a step began late";
            }
        }
    }
}

TEST(FramePacer, KeepsTheGapBetweenFramesNearItsPeriod) {
    // On its own cadence, a frame that does not fit before a step is shown right after it: the
    // gap grows by the step's work and the frame's reserve at most, never to two periods (which
    // would show a mover jump twice as far). Locked to the steps, no gap grows at all.
    for (const bool lock : {true, false}) {
        SCOPED_TRACE(testing::Message() << "lock " << lock);
        FakeTime time;
        RecordingSink sink(time, 1500);
        FramePacer pacer(sink, PERIOD_60, clockOf(time), lock);
        (void)runSteps(time, pacer, 120, STEP_US, 1500);
        ASSERT_GT(sink.frames.size(), 200U);
        int64_t widest = 0;
        for (std::size_t i = 1; i < sink.frames.size(); ++i) {
            widest = std::max(widest, sink.frames[i].begin - sink.frames[i - 1].begin);
        }
        EXPECT_LE(widest,
                  lock ? STEP_US / 2 : PERIOD_60 + 1500 + FramePacer::MARGIN_US + 1500 * 5 / 4);
    }
}

TEST(FramePacer, LocksFramesToTheStepsWhenTheRatesNearlyDivide) {
    // n frames a step, evenly spaced across the steps' starts as well as within them: a mover
    // advances the same distance from every frame to the next. The step's work varies by up to
    // `jitter`, which may move a step's first frame that much. A frame too dear to end before the
    // deadline at its slot comes earlier, by `early` at most.
    struct Case {
        int64_t period;
        int64_t cost;
        int64_t work;
        int64_t jitter;
        int64_t slot;  // expected time between frames
        int64_t early = 0;
    };
    const Case cases[] = {
        {PERIOD_60, 4500, 1000, 0, STEP_US / 2},        // 60 a second: two frames a step
        {PERIOD_60, 4500, 1000, 600, STEP_US / 2},      // uneven steps
        {PERIOD_60, 7000, 2000, 0, STEP_US / 2},        // dear frames, long steps
        {PERIOD_60, 9800, 1000, 0, STEP_US / 2, 1200},  // dearer: the second comes early
        {1000000 / 120, 1000, 500, 0, STEP_US / 4},     // 120: four
        {1000000 / 30, 4000, 1000, 300, STEP_US},       // 30: one, just after each step's draw
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "period " << c.period << " cost " << c.cost << " work "
                                        << c.work << " jitter " << c.jitter);
        FakeTime time;
        RecordingSink sink(time, c.cost);
        FramePacer pacer(sink, c.period, clockOf(time));
        EXPECT_EQ(pacer.lockedSlot(STEP_US), c.slot);
        int64_t start = time.now;
        std::vector<int64_t> starts;
        for (int i = 0; i < 90; ++i) {
            starts.push_back(time.now);
            EXPECT_EQ(time.now, start) << "step " << i << " began late";
            time.now += c.work + (i % 3 == 1 ? c.jitter : 0);
            pacer.presentUntil(start, STEP_US, start + STEP_US);
            time.now = std::max(time.now, start + STEP_US);
            start += STEP_US;
        }
        const int64_t per_step = STEP_US / c.slot;
        EXPECT_EQ(sink.frames.size(), static_cast<std::size_t>(90 * per_step));
        // After the first steps, which learn how long a step's work takes.
        for (std::size_t i = 8 * static_cast<std::size_t>(per_step) + 1; i < sink.frames.size();
             ++i) {
            const int64_t gap = sink.frames[i].begin - sink.frames[i - 1].begin;
            EXPECT_GE(gap, c.slot - c.jitter - c.early) << "frame " << i;
            EXPECT_LE(gap, c.slot + c.jitter + c.early) << "frame " << i;
        }
    }
}

TEST(FramePacer, OneSlowStepCostsOnlyItsOwnFrames) {
    // Step 20's work takes 24 ms (the machine busy elsewhere): its second frame does not fit
    // before the next step, but the steps after it show their two frames again.
    FakeTime time;
    RecordingSink sink(time, 4500);
    FramePacer pacer(sink, PERIOD_60, clockOf(time));
    int64_t start = time.now;
    std::vector<std::size_t> frames_before;
    for (int i = 0; i < 40; ++i) {
        frames_before.push_back(sink.frames.size());
        time.now += i == 20 ? 24000 : 1000;
        pacer.presentUntil(start, STEP_US, start + STEP_US);
        ASSERT_LE(time.now, start + STEP_US) << "step " << i << " made the next one late";
        time.now = start + STEP_US;
        start += STEP_US;
    }
    frames_before.push_back(sink.frames.size());
    for (std::size_t i = 21; i < 40; ++i) {
        EXPECT_EQ(frames_before[i + 1] - frames_before[i], 2U) << "step " << i;
    }
    // Every frame of every step is either shown or counted as not shown.
    EXPECT_EQ(frames_before[21] - frames_before[20], 1U);
    EXPECT_EQ(pacer.framesShown() + pacer.framesSkipped(), 80U);
}

TEST(FramePacer, LocksOnlyWhenAWholeNumberOfFramesAStepIsNearTheRate) {
    struct Case {
        int64_t period;
        int64_t step;
        int64_t slot;  // 0: not locked, frames follow their own rate
    };
    const Case cases[] = {
        {PERIOD_60, STEP_US, STEP_US / 2},  // 60.6 for 60: two a step
        {PERIOD_60, 17000, 17000},          // 58.8 for 60: one a step
        {PERIOD_60, 16000, 0},              // 62.5 for 60 is too far
        {1000000 / 144, STEP_US, 0},        // 4.75 a step
        {1000000 / 20, STEP_US, 0},         // fewer frames than steps
        {PERIOD_60, 0, 0},                  // no steps
    };
    FakeTime time;
    RecordingSink sink(time, 0);
    for (const Case& c : cases) {
        const FramePacer pacer(sink, c.period, clockOf(time));
        EXPECT_EQ(pacer.lockedSlot(c.step), c.slot) << "period " << c.period << " step " << c.step;
        // Frames that wait for the display's blank keep their own cadence.
        const FramePacer synced(sink, c.period, clockOf(time), false);
        EXPECT_EQ(synced.lockedSlot(c.step), 0) << "period " << c.period << " step " << c.step;
    }
}

TEST(FramePacer, DrawsMoversWhereTheyAreWhenTheFrameIsSeen) {
    FakeTime time;
    RecordingSink sink(time, 0);
    FramePacer pacer(sink, PERIOD_60, clockOf(time));
    const std::vector<Step> steps = runSteps(time, pacer, 30, STEP_US, 0);
    std::size_t frame = 0;
    for (const Step& s : steps) {
        for (; frame < sink.frames.size() && sink.frames[frame].begin < s.deadline; ++frame) {
            const RecordingSink::Shown& f = sink.frames[frame];
            ASSERT_GE(f.begin, s.start);
            EXPECT_NEAR(f.fraction,
                        static_cast<double>(f.begin - s.start) / static_cast<double>(STEP_US),
                        1e-4);
            EXPECT_GE(f.fraction, 0.0F);
            EXPECT_LT(f.fraction, 1.0F);
        }
    }
    EXPECT_EQ(frame, sink.frames.size());
}

TEST(FramePacer, OnASlowDriverDropsFramesButKeepsTheStepsGoing) {
    // Each frame costs three steps. The steps go on between frames; a frame is shown now and
    // then (the picture renews), and drawing takes at most about half the time.
    FakeTime time;
    const int64_t cost = 100000;
    RecordingSink sink(time, cost);
    FramePacer pacer(sink, PERIOD_60, clockOf(time));
    const int64_t begin = time.now;
    const std::vector<Step> steps = runSteps(time, pacer, 300, STEP_US, 1000);
    const int64_t wall = time.now - begin;
    const auto drawing = static_cast<int64_t>(sink.frames.size()) * cost;
    EXPECT_GE(sink.frames.size(), 10U);
    EXPECT_LE(drawing * 100 / wall, 55) << sink.frames.size() << " frames in " << wall << " us";
    EXPECT_EQ(pacer.framesShown() + pacer.framesSkipped(), 2U * steps.size());
    // A key pressed at any moment is read by a step within one frame and one step.
    int64_t widest = 0;
    for (std::size_t i = 1; i < steps.size(); ++i) {
        widest = std::max(widest, steps[i].began - steps[i - 1].began);
    }
    EXPECT_LE(widest, cost + STEP_US + 1000);
}

TEST(FramePacer, NeverHoldsAStepBackForAFrameThatIsNotDue) {
    // At a few frames a second most steps show none: the pacer must leave them alone rather
    // than wait for the next frame's slot past their deadline, yet keep showing frames at about
    // its rate.
    struct Case {
        int64_t period;
        int64_t step;
        int64_t cost;
    };
    const Case cases[] = {
        {1000000, STEP_US, 1500},                                // 1 a second
        {1000000 / 2, STEP_US, 1500},                            // 2
        {1000000 / 5, STEP_US, 4000},                            // 5
        {1000000 / 10, STEP_US, 1500}, {PERIOD_60, 5000, 1500},  // 60 a second over 5 ms steps
        {PERIOD_60, 5000, 2500},  // the same with frames that never fit: shown stale
        {1000000 / 30, 2000, 500},
    };
    for (const Case& c : cases) {
        for (const bool lock : {true, false}) {
            SCOPED_TRACE(testing::Message() << "period " << c.period << " step " << c.step
                                            << " cost " << c.cost << " lock " << lock);
            FakeTime time;
            RecordingSink sink(time, c.cost);
            FramePacer pacer(sink, c.period, clockOf(time), lock);
            const int steps = static_cast<int>(3 * 1000000 / c.step);  // three seconds
            const std::vector<Step> run = runSteps(time, pacer, steps, c.step, 300);
            int late = 0;
            for (const Step& s : run) {
                late += s.began != s.start ? 1 : 0;
            }
            // A frame dearer than the time a step leaves is still shown when the picture is
            // stale, and may make the step after it late: that one only.
            const bool fits = c.cost + c.cost / 4 + FramePacer::MARGIN_US + 300 <= c.step;
            EXPECT_LE(late, fits ? 0 : static_cast<int>(sink.frames.size()));
            const auto expected = static_cast<std::size_t>(3 * 1000000 / c.period);
            EXPECT_GE(sink.frames.size(), expected * 9 / 10);
            EXPECT_LE(sink.frames.size(), expected + 1);
        }
    }
}

}  // namespace
