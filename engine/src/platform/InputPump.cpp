#include "platform/InputPump.h"

#include "platform/SteadyTime.h"

#include <algorithm>

namespace df {

void sleepUntilPumping(int64_t deadline, InputPump* p_pump) {
    sleepUntilPumping(deadline, p_pump, steadyMicros, sleepUntilMicros);
}

void sleepUntilPumping(int64_t deadline, InputPump* p_pump, const std::function<int64_t()>& now,
                       const std::function<void(int64_t)>& sleep_until) {
    if (p_pump == nullptr) {
        sleep_until(deadline);
        return;
    }
    for (;;) {
        p_pump->pump();
        const int64_t t = now();
        if (t >= deadline) {
            return;
        }
        // Absolute slice ends: the last one is the deadline itself, so slicing adds no drift.
        sleep_until(std::min(deadline, t + PUMP_SLICE_US));
    }
}

}  // namespace df
