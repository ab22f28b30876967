#pragma once

namespace songgen {

/// When the game's arrows reach their targets, at its default step of 33 ms.
///
/// The game counts its beat grid from the step in which a song is chosen and spawns an arrow in
/// a step that lies within 15 ms of a beat. The world moves the new arrow 0.6 rows in that step
/// already; its centre then meets its target's centre 15.4 rows, or 25 2/3 steps, later. So an
/// arrow spawned in a step exactly on beat k crosses its target 847 ms after that beat.
inline constexpr int kStepMs = 33;
inline constexpr int kArrowTravelMs = 847;
inline constexpr int kBeatWindowMs = 15;

/// How far a song's beats lie after the game's beat grid, in milliseconds: the song's beat m + q
/// (q = kArrowTravelMs / beatMs) then falls where an arrow spawned on the grid's beat m crosses
/// its target, so pressing on the music is pressing on the hit.
[[nodiscard]] constexpr int hitLeadMs(int beatMs) { return kArrowTravelMs % beatMs; }

static_assert(hitLeadMs(403) == 41 && hitLeadMs(652) == 195 && hitLeadMs(400) == 47);

/// The song's beat that the arrows of the grid's beat 0 cross on.
[[nodiscard]] constexpr int hitBeatOffset(int beatMs) { return kArrowTravelMs / beatMs; }

/// Whether a step falls within the spawner's window of the grid's beat `k` (k >= 0), and if so
/// how far that step lies from the beat: steps come every 33 ms, so a beat's arrow spawns up to
/// 15 ms early or late, and crosses its target as much early or late. `*ms` gets the offset.
[[nodiscard]] constexpr bool spawnOffset(int beatMs, long k, int* ms) {
    const long long beat = static_cast<long long>(k) * beatMs;
    const long long step = (beat + kStepMs / 2) / kStepMs;  // the step nearest the beat
    const auto offset = static_cast<int>(step * kStepMs - beat);
    if (offset < -kBeatWindowMs || offset > kBeatWindowMs) {
        return false;
    }
    *ms = offset;
    return true;
}

}  // namespace songgen
