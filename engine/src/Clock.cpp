#include "df/Clock.h"

#include "df/GameManager.h"

namespace df {

Clock::Clock() : m_previous_time(GM().getTime()) {}

int64_t Clock::delta() {
    const int64_t now = GM().getTime();
    const int64_t elapsed = now - m_previous_time;
    m_previous_time = now;
    return elapsed;
}

int64_t Clock::split() const { return GM().getTime() - m_previous_time; }

}  // namespace df
