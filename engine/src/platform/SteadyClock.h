#pragma once

#include <cstdint>

namespace df {

// The system's monotonic clock and a sleep to an absolute point on it: the one piece of the real
// clock that differs between systems. engine/CMakeLists.txt compiles the POSIX or the Windows
// implementation.

/// Microseconds on the monotonic clock (any origin).
int64_t monotonicMicros();

/// Sleeps until monotonicMicros() reaches deadline; returns at once when it already has. When the
/// system's precise sleep fails, a coarser one takes its place: it never returns early and never
/// busy-waits.
void sleepUntilMicros(int64_t deadline);

}  // namespace df
