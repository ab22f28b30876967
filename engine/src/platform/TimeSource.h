#pragma once

#include <cstdint>
#include <string>

namespace df {

class FramePresenter;

/// The engine's time: real (steady clock, paced to absolute deadlines) or virtual (exactly
/// frame_time per step, no sleeping).
class TimeSource {
public:
    virtual ~TimeSource() = default;
    /// Microseconds on this source's time line.
    [[nodiscard]] virtual int64_t now() = 0;
    /// Called at the start of each step, before anything reads the time.
    virtual void beginStep() {}
    /// Called at the end of each step: waits for (or advances to) the next step's start.
    virtual void endStep(int64_t frame_us) = 0;
    /// Lets p_presenter show frames while endStep waits for the next step (null: none). Returns
    /// whether this source waits at all; a source that does not never calls it.
    virtual bool setFramePresenter(FramePresenter* /*p_presenter*/) { return false; }
    /// A one-line summary of the pacing, or empty.
    [[nodiscard]] virtual std::string summary() const { return {}; }
};

}  // namespace df
