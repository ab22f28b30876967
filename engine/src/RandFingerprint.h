#pragma once

#include <cstdint>
#include <vector>

namespace df {

/// How many of the generator's first values a replay records.
inline constexpr std::size_t RAND_FINGERPRINT_SIZE = 6;
/// How many a replay's rand line may hold: fewer or more than the recorder writes are compared
/// as far as they go.
inline constexpr std::size_t MAX_RAND_VALUES = 16;

/// The first values std::rand gives after std::srand(1): they tell one C run-time's generator
/// from another's (glibc's and Microsoft's differ), and with another generator the same seed
/// gives another run. Computed on the first call, which reseeds the generator, so the first call
/// must come before the engine seeds it (openReplay makes it); later calls return the same
/// values and touch nothing.
const std::vector<int64_t>& randFingerprint();

/// The generator's first count values after std::srand(1) (count at most MAX_RAND_VALUES),
/// worked out with randFingerprint's: the same first call reseeds, later ones touch nothing.
[[nodiscard]] std::vector<int64_t> randValues(std::size_t count);

}  // namespace df
