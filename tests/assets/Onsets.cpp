/*
 * Finds drum-like attacks in a signal and measures how well they sit on a beat grid. The detector
 * filters out the low band, sums energy in frames of about a millisecond, and keeps frames whose
 * level jumps and is the largest jump nearby. Its onsets come out in time order, which the grid
 * check depends on as it walks points and onsets forward together.
 */
#include "Onsets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assettest {

namespace {

constexpr std::size_t kNowFrames = 3;      // the level just after a candidate attack
constexpr std::size_t kBeforeFrames = 10;  // the level it is compared with
constexpr std::size_t kPeakWindow = 20;    // an attack must be the largest rise this near
constexpr double kFloorDb = 40.0;          // ignore frames this far under the loudest one

constexpr double kHighPassHz = 5000.0;  // drums' attacks reach above this; bass and pads don't

// The tiny addend keeps the logarithm finite: total silence comes out as -200 dB.
double decibels(double energy) { return 10.0 * std::log10(energy + 1e-20); }

// A second-order Butterworth high-pass (the usual bilinear-transform biquad).
class HighPass {
public:
    HighPass(double hz, double rate) {
        const double w = 2.0 * std::numbers::pi * hz / rate;
        // Dividing by the square root of 2 sets the Butterworth damping, the flattest pass band
        // without a peak.
        const double alpha = std::sin(w) / std::sqrt(2.0);
        const double a0 = 1.0 + alpha;
        m_b0 = (1.0 + std::cos(w)) / 2.0 / a0;
        m_b1 = -(1.0 + std::cos(w)) / a0;
        m_a1 = -2.0 * std::cos(w) / a0;
        m_a2 = (1.0 - alpha) / a0;
    }
    double process(double x) {
        // m_b0 appears twice because a high-pass has equal first and last input weights.
        const double y = m_b0 * x + m_b1 * m_x1 + m_b0 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        // The older value is overwritten first; the other way round, both would hold the newest
        // sample.
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

private:
    double m_b0 = 0.0;
    double m_b1 = 0.0;
    double m_a1 = 0.0;
    double m_a2 = 0.0;
    double m_x1 = 0.0;
    double m_x2 = 0.0;
    double m_y1 = 0.0;
    double m_y2 = 0.0;
};

}  // namespace

std::vector<Onset> detectOnsets(const std::vector<double>& samples, double rate, double minRiseDb) {
    // A whole number of samples: 44 at 44100 Hz, so a frame is slightly under 1 ms.
    const auto hop = static_cast<std::size_t>(std::lround(rate / 1000.0));
    const std::size_t frames = samples.size() / hop;
    std::vector<double> energy(frames, 0.0);
    // Two sections: 24 dB an octave, so a bass saw's edge once a period doesn't pass for a hit.
    HighPass first(kHighPassHz, rate);
    // Each section needs its own object, because the filter remembers its last two inputs and
    // outputs.
    HighPass second(kHighPassHz, rate);
    // Samples after the last whole frame are left out, which keeps n / hop inside energy.
    for (std::size_t n = 0; n < frames * hop; ++n) {
        const double high = second.process(first.process(samples[n]));
        energy[n / hop] += high * high;
    }
    const double loudest = decibels(*std::max_element(energy.begin(), energy.end()));

    const auto mean = [&](std::size_t from, std::size_t count) {
        double sum = 0.0;
        for (std::size_t i = from; i < from + count; ++i) {
            // Frames past the end count as silence, but the sum is still divided by the full
            // count.
            sum += i < frames ? energy[i] : 0.0;
        }
        return sum / static_cast<double>(count);
    };
    std::vector<double> rise(frames, 0.0);
    std::vector<double> level(frames, 0.0);
    for (std::size_t i = 0; i < frames; ++i) {
        level[i] = decibels(mean(i, kNowFrames));
        double before = 0.0;
        // Near the start fewer frames exist, yet the sum is divided by all ten. At frame 4, four
        // are added and six count as silence, so a hit at the very start still shows as a rise.
        for (std::size_t j = 1; j <= kBeforeFrames && j <= i; ++j) {
            before += energy[i - j];
        }
        rise[i] = level[i] - decibels(before / static_cast<double>(kBeforeFrames));
    }

    std::vector<Onset> onsets;
    for (std::size_t i = 0; i < frames; ++i) {
        if (rise[i] < minRiseDb || level[i] < loudest - kFloorDb) {
            continue;
        }
        // Guards the unsigned subtraction, which would wrap round for the first frames. Frame 100
        // is compared with frames 80 to 120.
        const std::size_t from = i >= kPeakWindow ? i - kPeakWindow : 0;
        const std::size_t to = std::min(frames, i + kPeakWindow + 1);
        bool largest = true;
        for (std::size_t j = from; j < to && largest; ++j) {
            // Ties go to the earlier frame so a flat top gives one onset.
            largest = rise[j] < rise[i] || (rise[j] == rise[i] && j >= i);
        }
        if (largest) {
            // The time comes from the sample position, not the frame number, so the rounded frame
            // length adds no drift: frame 500 at 44100 Hz is 498.9 ms.
            onsets.push_back(
                {static_cast<double>(i * hop) * 1000.0 / rate, rise[i], level[i] - loudest});
        }
    }
    return onsets;
}

GridFit fitGrid(const std::vector<Onset>& onsets, double periodMs, double offsetMs, double endMs,
                double toleranceMs) {
    GridFit fit;
    std::size_t next = 0;
    for (long k = 0;; ++k) {
        // Multiplying from k each time avoids the rounding error a running sum would gather.
        // periodMs must be positive for t to reach endMs.
        const double t = static_cast<double>(k) * periodMs + offsetMs;
        if (t >= endMs) {
            break;
        }
        ++fit.beats;
        // Moves to the last onset at or before t. Since t only grows, next never has to go back,
        // provided the onsets are sorted by time.
        while (next + 1 < onsets.size() && onsets[next + 1].ms <= t) {
            ++next;
        }
        double best = 1e300;
        // The nearest onset is either this one or the one after it. With no onsets, best keeps its
        // huge start value and the point counts as missed.
        for (std::size_t i = next; i < onsets.size() && i <= next + 1; ++i) {
            best = std::min(best, std::fabs(onsets[i].ms - t));
        }
        if (best <= toleranceMs) {
            ++fit.matched;
            fit.maxErrorMs = std::max(fit.maxErrorMs, best);
        } else if (fit.firstMiss < 0) {
            fit.firstMiss = k;
        }
    }
    return fit;
}

double offGrid(double ms, double periodMs) {
    const double phase = std::fmod(ms, periodMs);
    // For ms 990 and a period of 100 the phase is 90, and the next point is nearer, so the
    // distance is 10. Expects ms not to be negative, as fmod keeps its sign.
    return std::min(phase, periodMs - phase);
}

}  // namespace assettest
