#pragma once

#include <cstdint>
#include <vector>

namespace df {

/// How many of the generator's first values a replay records.
inline constexpr std::size_t RAND_FINGERPRINT_SIZE = 6;

/// The first values std::rand gives after std::srand(1): they tell one C run-time's generator
/// from another's (glibc's and Microsoft's differ), and with another generator the same seed
/// gives another run. Computed on the first call, which reseeds the generator, so the first call
/// must come before the engine seeds it (openReplay makes it); later calls return the same
/// values and touch nothing.
const std::vector<int64_t>& randFingerprint();

}  // namespace df
