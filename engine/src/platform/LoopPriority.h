#pragma once

#include <string>

// Differs between systems: platform/posix/ and platform/windows/ implement it, and
// engine/CMakeLists.txt picks one.

namespace df {

/// Raises the calling thread's scheduling priority as far as the system grants a game loop
/// without asking: a real-time round (SCHED_FIFO) where the process may have one, else the
/// highest nice value allowed; on Windows a higher thread priority and the multimedia class
/// scheduler's "Games" task. Threads started later by this one inherit it. Returns, for the log,
/// what was granted (and what was refused, when nothing was).
std::string raiseLoopPriority();

}  // namespace df
