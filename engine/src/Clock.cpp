/*
 * Measures microseconds between calls: delta() moves the reference reading to now, while split()
 * reports the elapsed time and leaves it.
 */
#include "df/Clock.h"

#include "EngineClock.h"

namespace df {

Clock::Clock() : m_previous_time(EngineClock::get().now()) {}

int64_t Clock::delta() {
    const int64_t now = EngineClock::get().now();
    const int64_t elapsed = now - m_previous_time;
    m_previous_time = now;
    return elapsed;
}

int64_t Clock::split() const { return EngineClock::get().now() - m_previous_time; }

}  // namespace df
