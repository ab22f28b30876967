#pragma once

#include <cstdint>
#include <vector>

/// What one round of presses shows: the median error and its spread, in milliseconds.
struct RoundResult {
    double median_ms = 0;  ///< press time minus click time; positive means late
    double spread_ms = 0;  ///< median absolute deviation of the errors from their median
    int presses = 0;
};

/// The beats of one round and the presses made against them. Beat k falls at start + k × period
/// on the engine clock (k = 0, 1, ...); each press is held against the beat nearest to it.
class Round {
public:
    /// Beats from start_us on, one every period_us (> 0), in microseconds of the engine clock.
    Round(int64_t start_us, int64_t period_us);

    /// Records a press made at time_us: its error against the nearest beat.
    void press(int64_t time_us);
    /// The number of presses recorded.
    [[nodiscard]] int presses() const { return static_cast<int>(m_errors_us.size()); }
    /// Whether time_us lies within flash_us after a beat (the marker is lit then).
    [[nodiscard]] bool onBeat(int64_t time_us, int64_t flash_us) const;
    /// The median and spread of the errors so far; zeros when there are none.
    [[nodiscard]] RoundResult result() const;

private:
    int64_t m_start_us;
    int64_t m_period_us;
    std::vector<int64_t> m_errors_us;
};

/// The median of values (the mean of the middle two for an even count); 0 for none.
[[nodiscard]] double median(std::vector<double> values);
