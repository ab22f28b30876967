#pragma once

#include <vector>

namespace songgen {

/// A small room: four damped feedback combs into two all-passes (the classic Schroeder layout).
/// In place: `signal` becomes the reverberated (wet only) signal. With `loop`, the signal is run
/// through twice and the second pass kept, so the tail of the end rings on into the start.
void reverberate(std::vector<float>& signal, bool loop);

}  // namespace songgen
