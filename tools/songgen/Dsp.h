#pragma once

#include <cstddef>
#include <cstdint>

namespace songgen {

/// Output sample rate in Hz; every position and length in this tool is counted in these samples.
inline constexpr int kSampleRate = 44100;
/// The sample rate as a double, for the synthesis arithmetic.
inline constexpr double kRate = 44100.0;

/// sin(2*pi*turns) for turns in [-1, 2), from a fixed polynomial so no C library's sin is
/// involved. Inline because every oscillator calls it once a sample.
[[nodiscard]] inline double sineTurns(double turns) {
    double p = turns < 0.0 ? turns + 1.0 : (turns >= 1.0 ? turns - 1.0 : turns);
    // Fold [0, 1) onto [-1/4, 1/4], where the odd series below is good to about 1e-9.
    if (p >= 0.25 && p < 0.75) {
        p = 0.5 - p;
    } else if (p >= 0.75) {
        p -= 1.0;
    }
    const double t = p * 6.283185307179586;
    const double t2 = t * t;
    return t * (1.0 + t2 * (-1.0 / 6.0 +
                            t2 * (1.0 / 120.0 +
                                  t2 * (-1.0 / 5040.0 + t2 * (1.0 / 362880.0 - t2 / 39916800.0)))));
}

/// e^x for |x| <= 1 from its series; the per-sample decay factors all fall in that range.
[[nodiscard]] double expSmall(double x);

/// The per-sample factor that lowers a level by 60 dB over `seconds` (at least 1 ms).
[[nodiscard]] double decayFactor(double seconds);

/// Frequency in Hz of MIDI note `note` (69 is A4 at 440 Hz), equal-tempered.
[[nodiscard]] double noteHz(int note);

/// The frequency ratio of `cents` (within +-100), for detune and vibrato.
[[nodiscard]] double centsRatio(double cents);

/// Seconds to samples, rounded to the nearest sample.
[[nodiscard]] std::size_t samplesOf(double seconds);

/// A 32-bit xorshift noise source: the same seed gives the same noise on every run and compiler.
class Noise {
public:
    /// Starts the sequence at `seed` (zero is replaced by a fixed non-zero seed).
    explicit Noise(std::uint32_t seed);
    /// The next value, uniform in [-1, 1).
    [[nodiscard]] double next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<double>(m_state) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t m_state;
};

/// Chamberlin state-variable low-pass: cheap, and stable for cutoffs up to an eighth of the rate.
class LowPass {
public:
    /// `damping` is 1/Q, from 0.2 (marked resonance) to 2 (soft).
    explicit LowPass(double damping = 1.4);
    /// Moves the cutoff to `hz` (clamped to the stable range).
    void setCutoff(double hz);
    /// Filters one sample.
    [[nodiscard]] double process(double x) {
        m_low += m_f * m_band;
        const double high = x - m_low - m_damping * m_band;
        m_band += m_f * high;
        return m_low;
    }

private:
    double m_f = 1.0;
    double m_damping;
    double m_low = 0.0;
    double m_band = 0.0;
};

}  // namespace songgen
