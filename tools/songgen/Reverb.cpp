#include "Reverb.h"

#include <cstddef>

namespace songgen {

namespace {

// Mutually prime delays near 25-31 ms so the echoes don't pile up on one pitch.
constexpr std::size_t kCombDelay[] = {1116, 1188, 1277, 1356};
constexpr std::size_t kAllPassDelay[] = {556, 441};
constexpr double kFeedback = 0.82;
constexpr double kDamp = 0.3;
constexpr double kAllPassGain = 0.5;

// Each stage runs over the whole signal in one tight loop on raw pointers, so the reverb stays
// quick in unoptimized builds; the stages' state carries over from one pass to the next.
struct Stage {
    std::vector<double> line;
    std::size_t at = 0;
    double low = 0.0;
};

void comb(Stage& stage, const float* in, double* out, std::size_t count) {
    double* line = stage.line.data();
    const std::size_t size = stage.line.size();
    std::size_t at = stage.at;
    double low = stage.low;
    for (std::size_t n = 0; n < count; ++n) {
        const double delayed = line[at];
        low = delayed * (1.0 - kDamp) + low * kDamp;
        line[at] = static_cast<double>(in[n]) + low * kFeedback;
        at = at + 1 == size ? 0 : at + 1;
        out[n] += delayed;
    }
    stage.at = at;
    stage.low = low;
}

void allPass(Stage& stage, double* signal, std::size_t count) {
    double* line = stage.line.data();
    const std::size_t size = stage.line.size();
    std::size_t at = stage.at;
    for (std::size_t n = 0; n < count; ++n) {
        const double delayed = line[at];
        line[at] = signal[n] + delayed * kAllPassGain;
        at = at + 1 == size ? 0 : at + 1;
        signal[n] = delayed - signal[n];
    }
    stage.at = at;
}

}  // namespace

void reverberate(std::vector<float>& signal, bool loop) {
    Stage combs[4];
    for (std::size_t i = 0; i < 4; ++i) {
        combs[i].line.assign(kCombDelay[i], 0.0);
    }
    Stage passes[2];
    for (std::size_t i = 0; i < 2; ++i) {
        passes[i].line.assign(kAllPassDelay[i], 0.0);
    }
    const std::size_t count = signal.size();
    std::vector<double> wet(count);
    for (int pass = 0; pass < (loop ? 2 : 1); ++pass) {
        wet.assign(count, 0.0);
        for (Stage& stage : combs) {
            comb(stage, signal.data(), wet.data(), count);
        }
        for (Stage& stage : passes) {
            allPass(stage, wet.data(), count);
        }
    }
    float* out = signal.data();
    const double* in = wet.data();
    for (std::size_t n = 0; n < count; ++n) {
        out[n] = static_cast<float>(0.25 * in[n]);
    }
}

}  // namespace songgen
