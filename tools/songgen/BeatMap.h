#pragma once

#include <cstddef>

namespace songgen {

/// Where each sixteenth note of a song starts, in samples.
///
/// A loop keeps the straight grid: sixteenth s starts at round(s * beatMs * 44.1 / 4). A song
/// the game plays arrows to is laid after the game's beat grid by hitLeadMs, and its beats lean
/// half-way toward the moments the arrows of their beat cross their targets: those moments come
/// on the game's 33 ms steps, up to 15 ms either side of a straight grid. Following them all the
/// way would make some beats 33 ms shorter than the rest; half-way keeps every beat within
/// 17 ms of its neighbours' length and every crossing within 8 ms of its beat.
class BeatMap {
public:
    BeatMap(int beatMs, bool followArrows);

    /// First sample of sixteenth `sixteenth` (>= 0).
    [[nodiscard]] std::size_t at(long sixteenth) const;
    /// Samples the straight grid takes for `sixteenths` sixteenths, from any beat.
    [[nodiscard]] std::size_t span(long sixteenths) const;

private:
    // How far beat `beat` of the song leans from the straight grid, in milliseconds.
    [[nodiscard]] double leanMs(long beat) const;

    int m_beatMs;
    bool m_follow;
    long long m_leadSamples;
};

}  // namespace songgen
