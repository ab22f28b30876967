#include "platform/InputPump.h"

#include "platform/SteadyTime.h"

#include <algorithm>

namespace df {

void sleepUntilPumping(int64_t deadline, InputPump* p_pump) {
    if (p_pump == nullptr) {
        sleepUntilMicros(deadline);
        return;
    }
    for (;;) {
        p_pump->pump();
        const int64_t t = steadyMicros();
        if (t >= deadline) {
            return;
        }
        // Absolute slice ends: the last one is the deadline itself, so slicing adds no drift.
        sleepUntilMicros(std::min(deadline, t + PUMP_SLICE_US));
    }
}

}  // namespace df
