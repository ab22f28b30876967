#pragma once

#include <cstdint>
#include <functional>

namespace df {

/// Reads what the window has for the input phase into a queue, each event stamped with the time
/// it was read, so that presses carry an honest time even though the step takes them later.
class InputPump {
public:
    virtual ~InputPump() = default;
    /// Moves the window's pending events to the queue; changes nothing else.
    virtual void pump() = 0;
    /// A file descriptor that becomes readable when the window has input, or -1 for none.
    [[nodiscard]] virtual int waitHandle() const { return -1; }
};

/// The longest the loop sleeps without reading the window's input while a pump is set.
inline constexpr int64_t PUMP_SLICE_US = 2000;

/// Sleeps until the steady time reaches deadline, as sleepUntilMicros does, pumping p_pump
/// before it sleeps and once at the end. Where the pump has a handle to wait on, the sleep also
/// ends whenever input arrives, which is then pumped at once, and the loop does not wake
/// otherwise; elsewhere it sleeps in slices of at most PUMP_SLICE_US with a pump between them.
/// A null p_pump sleeps in one piece.
void sleepUntilPumping(int64_t deadline, InputPump* p_pump);

/// The slices, on the time line of now and sleep_until (an absolute sleep); for tests.
void sleepUntilPumping(int64_t deadline, InputPump* p_pump, const std::function<int64_t()>& now,
                       const std::function<void(int64_t)>& sleep_until);

}  // namespace df
