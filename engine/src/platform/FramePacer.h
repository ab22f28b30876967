#pragma once

#include "platform/FramePresenter.h"
#include "platform/PacingClock.h"

#include <array>
#include <cstdint>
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

/// Shows frames at a fixed rate between the steps. When the rate is within LOCK_PERCENT of a
/// whole number n of frames a step (60 a second with 33 ms steps: two), the frames are locked to
/// the steps: each step shows n frames a step / n apart, the first as soon as the step has drawn
/// (after the most that the last few steps' own work took). The gap between two frames is then
/// the same across a step's start as within it, so a mover advances evenly. Otherwise frames
/// follow their own absolute deadlines (anchor + k × period, so sleep errors do not add up); one
/// that does not fit before a step waits and is shown as soon as the step has drawn, and one
/// whose time has not come is never waited for past the step's deadline (at a rate of a few
/// frames a second most steps show none).
/// Either way a frame is shown only when its expected cost ends before the next step's deadline
/// with a margin to spare, so a frame never makes a step late. When frames cost more than the
/// time between steps (a very slow driver, or steps of a few milliseconds), a frame that is due
/// is still shown at once whenever the picture has been stale for a whole step and twice a
/// frame's cost, so that at most half the time goes to drawing and the steps, and the input they
/// read, go on; the real clock then catches the late step up with the ones after it.
class FramePacer final : public FramePresenter {
public:
    /// Where frames wait for the display's vertical blank (lock_to_steps false), the blank sets
    /// when a frame is seen: frames then keep their own cadence at the display's rate, since
    /// frames locked to the steps would come slightly faster than the display and now and then
    /// wait a whole blank.
    FramePacer(FrameSink& sink, int64_t period_us, PacingClock clock, bool lock_to_steps = true);

    void presentUntil(int64_t step_start, int64_t step_us, int64_t deadline) override;

    /// Whether presentUntil has been called: the steps are then paced on the real clock.
    [[nodiscard]] bool isPacing() const { return m_pacing; }
    /// Frames drawn and shown so far.
    [[nodiscard]] uint64_t framesShown() const { return m_frames; }
    /// What a frame is expected to cost, in microseconds: the most of the last few.
    [[nodiscard]] int64_t expectedCost() const { return m_cost; }
    [[nodiscard]] int64_t period() const { return m_period; }
    /// Frames locked to the steps that were not shown, to keep a step on time.
    [[nodiscard]] uint64_t framesSkipped() const { return m_skipped; }
    /// One line: frames shown, not shown, waited and forced, and the expected cost.
    [[nodiscard]] std::string summary() const;

    /// Kept free before each step's deadline: covers the sleep's overshoot under load.
    static constexpr int64_t MARGIN_US = 2000;
    /// How far (percent of the period) a whole number of frames a step may be from the asked
    /// rate for the frames to be locked to the steps.
    static constexpr int64_t LOCK_PERCENT = 3;
    /// The time between frames locked to steps of step_us, or 0 when they are not locked (no
    /// whole number of frames a step near the rate, or locking turned off).
    [[nodiscard]] int64_t lockedSlot(int64_t step_us) const;

private:
    /// Shows the frames of one step locked to it, slot apart.
    void presentLocked(int64_t step_start, int64_t step_us, int64_t deadline, int64_t slot);
    /// Shows frames on the pacer's own deadlines.
    void presentFree(int64_t step_start, int64_t step_us, int64_t deadline);
    /// The time a frame is given before a step's deadline: the dearest of the last few frames,
    /// a quarter more, and the margin.
    [[nodiscard]] int64_t reserve() const;
    /// Whether the frame on screen is so old that one is shown even where it does not fit.
    [[nodiscard]] bool isStale(int64_t t, int64_t step_us) const;
    /// Returns whether a frame was drawn.
    bool show(int64_t at, int64_t step_start, int64_t step_us);

    FrameSink& m_sink;
    int64_t m_period;
    PacingClock m_clock;
    bool m_lock_to_steps;
    int64_t m_next = 0;  ///< the next frame's deadline
    int64_t m_cost = 0;
    std::array<int64_t, 4> m_recent_costs{};
    int64_t m_slot = 0;  ///< the time between frames locked to the steps, or 0
    int64_t m_lead = 0;  ///< the most the recent steps' own work took, from their start
    std::array<int64_t, 8> m_recent_work{};
    uint64_t m_steps = 0;
    int64_t m_last_shown = 0;  ///< when the last frame was done
    uint64_t m_frames = 0;
    uint64_t m_deferred = 0;
    uint64_t m_skipped = 0;  ///< frames locked to a step that did not fit before its end
    uint64_t m_forced = 0;
    bool m_pacing = false;
};

}  // namespace df
