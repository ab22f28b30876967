#pragma once

#include <cstdint>

namespace df {

/// Microseconds on the steady (monotonic) time line that real pacing uses.
int64_t steadyMicros();

/// Sleeps until the steady time reaches deadline (absolute, so early wake-ups and signals cost
/// nothing: the sleep resumes towards the same instant). Returns at once for a past deadline.
void sleepUntilMicros(int64_t deadline);

}  // namespace df
