#pragma once

#include <cstdint>

namespace df {

/// Measures elapsed time in microseconds on the engine's time source, so that it follows the
/// virtual clock in headless runs. Counts are 64-bit: a 32-bit count would wrap after 35 minutes.
class Clock {
public:
    /// Starts timing now.
    Clock();

    /// Microseconds since the previous restart; restarts the clock.
    int64_t delta();
    /// Microseconds since the previous restart, without restarting.
    [[nodiscard]] int64_t split() const;

private:
    int64_t m_previous_time;
};

}  // namespace df
