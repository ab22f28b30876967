#pragma once

#include <cstdint>
#include <functional>

namespace df {

/// The time line that real pacing reads and sleeps on: steady time unless a test gives its own.
/// What to wait for is decided by the pacers; only this sleeps.
struct PacingClock {
    std::function<int64_t()> now;
    std::function<void(int64_t)> sleep_until;
};

/// The steady clock (steadyMicros, sleepUntilMicros).
PacingClock steadyPacingClock();

}  // namespace df
