#pragma once

#include <cstdint>
#include <vector>

namespace songgen {

/// Korobeiniki, the folk tune, arranged for lead, bass, pads and drums: beat 403 ms.
[[nodiscard]] std::vector<std::int16_t> renderKorobeiniki();
/// "Travelers": an unhurried D minor piece for plucked strings and flute, beat 652 ms.
[[nodiscard]] std::vector<std::int16_t> renderTravelers();
/// "Weight of the World": a driving E minor piece, beat 400 ms.
[[nodiscard]] std::vector<std::int16_t> renderWeightOfTheWorld();
/// The title screen's loop: 16 bars at beat 500 ms that play on into their own start.
[[nodiscard]] std::vector<std::int16_t> renderTitleMusic();

}  // namespace songgen
