#include "platform/FramePacer.h"

#include "platform/SteadyTime.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace df {

PacingClock steadyPacingClock() { return {steadyMicros, sleepUntilMicros}; }

FramePacer::FramePacer(FrameSink& sink, int64_t period_us, PacingClock clock)
    : m_sink(sink), m_period(std::max<int64_t>(1, period_us)), m_clock(std::move(clock)) {}

void FramePacer::presentUntil(int64_t step_start, int64_t step_us, int64_t deadline) {
    if (!m_pacing) {
        m_pacing = true;
        m_next = m_clock.now();
        m_last_shown = m_next;
    }
    for (;;) {
        const int64_t t = m_clock.now();
        if (m_next < t - m_period) {
            m_next = t;  // a whole frame behind: start the cadence again from now
        }
        const int64_t at = std::max(m_next, t);
        const bool fits = at + m_cost + m_cost / 2 + MARGIN_US <= deadline;
        const bool stale = t - m_last_shown >= std::max(step_us, 2 * m_cost);
        if (!fits && !stale) {
            ++m_deferred;
            return;  // shown right after the coming step has drawn
        }
        m_clock.sleep_until(at);
        const bool drawn = show(at, step_start, step_us);
        if (!fits) {
            m_forced += drawn ? 1U : 0U;
            return;  // the stale picture is renewed; the step comes first again
        }
    }
}

bool FramePacer::show(int64_t at, int64_t step_start, int64_t step_us) {
    // Moving things are drawn where they will be when the frame is on screen: once it is drawn.
    const int64_t seen = at + m_cost;
    const float fraction =
        step_us > 0
            ? std::clamp(static_cast<float>(seen - step_start) / static_cast<float>(step_us), 0.0F,
                         1.0F)
            : 0.0F;
    const int64_t begin = m_clock.now();
    const bool drawn = m_sink.showFrameAt(fraction);
    const int64_t end = m_clock.now();
    m_last_shown = end;
    // The cadence stays on its deadlines: a frame shown late (after a step) does not push the
    // later ones back.
    m_next += m_period;
    if (!drawn) {
        return false;
    }
    // The dearest of the last few frames: one cheap frame does not make the next dear one look
    // safe, and one dear frame (the first ones, while the driver warms up) is soon forgotten.
    m_recent_costs[m_frames % m_recent_costs.size()] = end - begin;
    m_cost = *std::max_element(m_recent_costs.begin(), m_recent_costs.end());
    ++m_frames;
    return true;
}

std::string FramePacer::summary() const {
    std::array<char, 160> buf{};
    std::snprintf(buf.data(), buf.size(),
                  "frames: %llu shown at up to %.1f a second, %llu waited for a step, %llu shown "
                  "late on a stale picture, the dearest of the last %zu took %.3f ms",
                  static_cast<unsigned long long>(m_frames), 1e6 / static_cast<double>(m_period),
                  static_cast<unsigned long long>(m_deferred),
                  static_cast<unsigned long long>(m_forced), m_recent_costs.size(),
                  static_cast<double>(m_cost) / 1000.0);
    return buf.data();
}

}  // namespace df
