#pragma once

#include <cstdint>

// These two differ between systems: platform/posix/ and platform/windows/ implement them, and
// engine/CMakeLists.txt picks one.

namespace df {

/// Microseconds on the steady (monotonic) time line that real pacing uses.
int64_t steadyMicros();

/// Sleeps until the steady time reaches deadline (absolute, so early wake-ups and signals cost
/// nothing: the sleep resumes towards the same instant). Returns at once for a past deadline.
/// When the system's precise sleep fails, a coarser one takes its place: it never returns early
/// and never busy-waits.
void sleepUntilMicros(int64_t deadline);

/// Sleeps until the steady time reaches deadline or handle (a file descriptor) has something to
/// read, whichever comes first; at once for a past deadline. Returns false at once where such a
/// handle cannot be waited on (Windows): the caller then sleeps as it would without one.
bool waitReadableUntil(int handle, int64_t deadline);

}  // namespace df
