#include "BeatMap.h"

#include "HitTiming.h"

#include <cmath>

namespace songgen {

namespace {

// How much of an arrow's offset from the straight grid the song's beat follows (see BeatMap.h).
constexpr double kFollow = 0.5;
// Beats without a step in their window are bridged from their neighbours; one always lies within
// two beats, since a step falls in at least 31 of every 33 windows.
constexpr long kSearch = 8;

}  // namespace

BeatMap::BeatMap(int beatMs, bool followArrows)
    : m_beatMs(beatMs),
      m_follow(followArrows),
      m_leadSamples(followArrows ? (static_cast<long long>(hitLeadMs(beatMs)) * 441 + 5) / 10 : 0) {
}

std::size_t BeatMap::span(long sixteenths) const {
    // Exact integer rounding of sixteenths * beatMs * 44.1 / 4: no drift over a whole song.
    const long long scaled = static_cast<long long>(sixteenths) * m_beatMs * 441;
    return static_cast<std::size_t>((2 * scaled + 40) / 80);
}

double BeatMap::leanMs(long beat) const {
    const long gridBeat = beat - hitBeatOffset(m_beatMs);
    if (gridBeat <= 0) {
        return 0.0;  // the grid's beat 0 is the choice of the song itself: no arrow, no offset
    }
    int here = 0;
    if (spawnOffset(m_beatMs, gridBeat, &here)) {
        return kFollow * here;
    }
    int before = 0;
    int after = 0;
    long back = 1;
    while (back < kSearch && !spawnOffset(m_beatMs, gridBeat - back, &before)) {
        ++back;
    }
    long ahead = 1;
    while (ahead < kSearch && !spawnOffset(m_beatMs, gridBeat + ahead, &after)) {
        ++ahead;
    }
    const double share = static_cast<double>(back) / static_cast<double>(back + ahead);
    return kFollow * (before + (after - before) * share);
}

std::size_t BeatMap::at(long sixteenth) const {
    const std::size_t straight = span(sixteenth);
    if (!m_follow) {
        return straight;
    }
    const long beat = sixteenth / 4;
    const double within = static_cast<double>(sixteenth % 4) / 4.0;
    const double lean = leanMs(beat) + (leanMs(beat + 1) - leanMs(beat)) * within;
    const auto leanSamples = static_cast<long long>(std::llround(lean * 44.1));
    return static_cast<std::size_t>(static_cast<long long>(straight) + m_leadSamples + leanSamples);
}

}  // namespace songgen
