#pragma once

#include "platform/FramePresenter.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace df {

/// Where a paced frame goes.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    /// Draws and shows the last step's picture with its moving things step_fraction (0 to 1) of
    /// a step further along. Returns false when it did not need to: the frame on screen already
    /// shows the same.
    virtual bool showFrameAt(float step_fraction) = 0;
};

/// The time line a pacer reads and sleeps on; steady time unless a test gives its own.
struct PacingClock {
    std::function<int64_t()> now;
    std::function<void(int64_t)> sleep_until;
};

/// The steady clock.
PacingClock steadyPacingClock();

/// Shows frames at a fixed rate on absolute deadlines (anchor + n × period, so sleep errors do not
/// add up), between the steps. A frame is shown only when its expected cost ends before the next
/// step's deadline with a margin to spare; one that does not fit waits and is shown as soon as
/// the step has drawn, so a frame never makes a step late. When frames cost more than the time
/// between steps (a very slow driver), one is still shown whenever the picture has been stale for
/// a whole step and twice a frame's cost, so that at most half the time goes to drawing and the
/// steps, and the input they read, go on.
class FramePacer final : public FramePresenter {
public:
    FramePacer(FrameSink& sink, int64_t period_us, PacingClock clock);

    void presentUntil(int64_t step_start, int64_t step_us, int64_t deadline) override;

    /// Whether presentUntil has been called: the steps are then paced on the real clock.
    [[nodiscard]] bool isPacing() const { return m_pacing; }
    /// Frames drawn and shown so far.
    [[nodiscard]] uint64_t framesShown() const { return m_frames; }
    /// What a frame is expected to cost, in microseconds: the most of the last few.
    [[nodiscard]] int64_t expectedCost() const { return m_cost; }
    [[nodiscard]] int64_t period() const { return m_period; }
    /// One line: frames shown, waited and forced, and the expected cost.
    [[nodiscard]] std::string summary() const;

    /// Kept free before each step's deadline: covers the sleep's overshoot under load.
    static constexpr int64_t MARGIN_US = 2000;

private:
    /// Returns whether a frame was drawn.
    bool show(int64_t at, int64_t step_start, int64_t step_us);

    FrameSink& m_sink;
    int64_t m_period;
    PacingClock m_clock;
    int64_t m_next = 0;  ///< the next frame's deadline
    int64_t m_cost = 0;
    std::array<int64_t, 4> m_recent_costs{};
    int64_t m_last_shown = 0;  ///< when the last frame was done
    uint64_t m_frames = 0;
    uint64_t m_deferred = 0;
    uint64_t m_forced = 0;
    bool m_pacing = false;
};

}  // namespace df
