#include "platform/SteadyTime.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <poll.h>
#include <thread>

namespace df {

int64_t steadyMicros() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

void sleepUntilMicros(int64_t deadline) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(deadline / 1000000);
    ts.tv_nsec = static_cast<long>((deadline % 1000000) * 1000);
    // Restart after a signal: the deadline is absolute, so no time is lost or gained. Any other
    // error would repeat at once, so it must not be retried the same way.
    int rc = 0;
    while ((rc = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr)) == EINTR) {
    }
    if (rc == 0) {
        return;
    }
    for (int64_t now = steadyMicros(); now < deadline; now = steadyMicros()) {
        std::this_thread::sleep_for(std::chrono::microseconds(deadline - now));
    }
}

bool waitReadableUntil(int handle, int64_t deadline) {
    const int64_t left = deadline - steadyMicros();
    if (left <= 0) {
        return true;
    }
    pollfd watched{handle, POLLIN, 0};
    timespec timeout{};
    timeout.tv_sec = static_cast<time_t>(left / 1000000);
    timeout.tv_nsec = static_cast<long>((left % 1000000) * 1000);
    // A signal, or the handle ready: either way the caller looks again.
    (void)ppoll(&watched, 1, &timeout, nullptr);
    return true;
}

}  // namespace df
