/*
 * Shared arithmetic for the synthesis, built on a series, a table and plain multiplication instead
 * of the C library's exp and pow. decayFactor and centsRatio both go through expSmall, so their
 * arguments have to stay within its range.
 */
#include "Dsp.h"

#include <array>
#include <cassert>
#include <cmath>

namespace songgen {

namespace {

// 2^(k/12) for k = 0..11, written out so note pitches never depend on pow().
constexpr std::array<double, 12> kSemitone = {
    1.0,
    1.0594630943592953,
    1.122462048309373,
    1.189207115002721,
    1.2599210498948732,
    1.3348398541700344,
    1.4142135623730951,
    1.4983070768766815,
    1.5874010519681994,
    1.681792830507429,
    1.7817974362806785,
    1.8877486253633868,
};

}  // namespace

double expSmall(double x) {
    assert(x >= -1.0 && x <= 1.0 && "expSmall covers only |x| <= 1");
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k < 18; ++k) {
        term *= x / k;
        sum += term;
    }
    return sum;
}

double decayFactor(double seconds) {
    // The floor also catches zero and negative times, and limits the exponent to about -6.908 /
    // 44.1 = -0.157.
    const double s = seconds < 0.001 ? 0.001 : seconds;
    return expSmall(-6.907755278982137 / (s * kRate));
}

double noteHz(int note) {
    int offset = note - 69;
    double hz = 440.0;
    // Note 60: offset -9 becomes 3 and 440 halves to 220, giving 220 * 1.1892 = 261.63 Hz.
    while (offset < 0) {
        offset += 12;
        hz *= 0.5;
    }
    while (offset >= 12) {
        offset -= 12;
        hz *= 2.0;
    }
    return hz * kSemitone[static_cast<std::size_t>(offset)];
}

double centsRatio(double cents) { return expSmall(cents * 0.000577622650466621); }

std::size_t samplesOf(double seconds) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::lround(seconds * kRate));
}

// Xorshift never leaves a zero state, so next() would return -1 forever.
Noise::Noise(std::uint32_t seed) : m_state(seed == 0 ? 0x9E3779B9u : seed) {}

LowPass::LowPass(double damping) : m_damping(damping) {}

void LowPass::setCutoff(double hz) {
    const double limited = hz < 20.0 ? 20.0 : (hz > kRate / 8.0 ? kRate / 8.0 : hz);
    m_f = 2.0 * sineTurns(limited / (2.0 * kRate));
}

}  // namespace songgen
