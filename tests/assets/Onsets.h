#pragma once

#include <cstddef>
#include <vector>

namespace assettest {

/// A percussive attack found in a signal.
struct Onset {
    double ms = 0.0;     ///< time of the attack from the first sample
    double rise = 0.0;   ///< how far the high band's level jumped there, in dB
    double level = 0.0;  ///< the high band's level just after, in dB under the loudest frame
};

/// Finds sharp attacks: the level of the signal's band above 5 kHz (where drums reach and bass
/// and pads don't) in 1 ms frames, compared with the 10 ms before. An attack is a rise of at
/// least `minRiseDb` that is the largest within 20 ms and at most 40 dB under the loudest
/// frame. Sound before the first sample counts as silence.
[[nodiscard]] std::vector<Onset> detectOnsets(const std::vector<double>& samples, double rate,
                                              double minRiseDb = 9.0);

/// How a beat grid matches a list of onsets.
struct GridFit {
    std::size_t beats = 0;    ///< grid points checked
    std::size_t matched = 0;  ///< points with an onset within the tolerance
    long firstMiss = -1;      ///< index of the first point without one, or -1
    double maxErrorMs = 0.0;  ///< largest distance from a matched point to its onset
};

/// Checks every point k * periodMs + offsetMs with k >= 0 that falls before `endMs` for an onset
/// within `toleranceMs`.
[[nodiscard]] GridFit fitGrid(const std::vector<Onset>& onsets, double periodMs, double offsetMs,
                              double endMs, double toleranceMs);

/// Distance from `ms` to the nearest point of the grid k * periodMs.
[[nodiscard]] double offGrid(double ms, double periodMs);

}  // namespace assettest
