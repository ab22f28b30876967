#pragma once

#include <cstdint>

namespace df {

/// Shows frames between steps, while the real clock waits for the next step's deadline.
class FramePresenter {
public:
    virtual ~FramePresenter() = default;
    /// Called after each step's drawing, before the clock sleeps until deadline: shows the frames
    /// that fit before it. step_start is the step's scheduled start and step_us its length; all
    /// times are steady microseconds (steadyMicros).
    virtual void presentUntil(int64_t step_start, int64_t step_us, int64_t deadline) = 0;
};

}  // namespace df
