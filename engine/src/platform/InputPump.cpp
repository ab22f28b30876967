#include "platform/InputPump.h"

#include "platform/SteadyTime.h"

#include <algorithm>

namespace df {

void sleepUntilPumping(int64_t deadline, InputPump* p_pump) {
    const int handle = p_pump != nullptr ? p_pump->waitHandle() : -1;
    if (handle >= 0) {
        // Woken by the input itself: it is read the moment it comes, and an idle wait costs no
        // wake-ups, where slices of 2 ms would cost 500 a second.
        for (;;) {
            p_pump->pump();
            if (steadyMicros() >= deadline) {
                return;
            }
            if (!waitReadableUntil(handle, deadline)) {
                break;
            }
        }
    }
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
