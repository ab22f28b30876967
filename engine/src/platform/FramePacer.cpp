#include "platform/FramePacer.h"

#include "platform/SteadyTime.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace df {

PacingClock steadyPacingClock() { return {steadyMicros, sleepUntilMicros}; }

FramePacer::FramePacer(FrameSink& sink, int64_t period_us, PacingClock clock, bool lock_to_steps)
    : m_sink(sink),
      m_period(std::max<int64_t>(1, period_us)),
      m_clock(std::move(clock)),
      m_lock_to_steps(lock_to_steps) {}

void FramePacer::presentUntil(int64_t step_start, int64_t step_us, int64_t deadline) {
    if (!m_pacing) {
        m_pacing = true;
        m_next = m_clock.now();
        m_last_shown = m_next;
    }
    const int64_t slot = lockedSlot(step_us);
    m_slot = slot;
    if (slot > 0) {
        presentLocked(step_start, step_us, deadline, slot);
    } else {
        presentFree(step_start, step_us, deadline);
    }
}

int64_t FramePacer::lockedSlot(int64_t step_us) const {
    if (!m_lock_to_steps || step_us <= 0) {
        return 0;
    }
    const int64_t n = (step_us + m_period / 2) / m_period;
    if (n < 1) {
        return 0;
    }
    const int64_t slot = step_us / n;
    return std::abs(slot - m_period) * 100 <= m_period * LOCK_PERCENT ? slot : 0;
}

int64_t FramePacer::reserve() const { return m_cost + m_cost / 4 + MARGIN_US; }

bool FramePacer::isStale(int64_t t, int64_t step_us) const {
    return t - m_last_shown >= std::max(step_us, 2 * m_cost);
}

void FramePacer::presentLocked(int64_t step_start, int64_t step_us, int64_t deadline,
                               int64_t slot) {
    // The first frame waits for the most the last few steps' work took, not for this one's: a
    // step that happened to draw early would otherwise shift its frames and widen the gap after
    // the previous step's last frame.
    const int64_t work = std::max<int64_t>(0, m_clock.now() - step_start);
    m_recent_work[m_steps % m_recent_work.size()] = work;
    ++m_steps;
    const int64_t frames = step_us / slot;
    // Never so late that the step's last frame would not fit: one slow step (the machine busy
    // elsewhere) then costs its own frames, not those of the steps after it.
    const int64_t latest = step_us - (frames - 1) * slot - reserve();
    m_lead = std::clamp<int64_t>(*std::max_element(m_recent_work.begin(), m_recent_work.end()), 0,
                                 std::max<int64_t>(0, latest));
    for (int64_t j = 0; j < frames; ++j) {
        const int64_t t = m_clock.now();
        const int64_t latest_start = deadline - reserve();
        const int64_t slot_at = step_start + m_lead + j * slot;
        // A frame that would end too near the deadline is shown a little earlier instead, up to
        // half a slot: an uneven gap shows a mover less unevenly than a skipped frame.
        const int64_t at = std::max(std::min(slot_at, latest_start), t);
        if (at > latest_start || slot_at - at > slot / 2) {
            // The step's remaining frames are not shown: the coming step's first frame follows
            // its draw. Only a picture that has gone stale is renewed now.
            const bool forced = t < deadline && isStale(t, step_us) && show(t, step_start, step_us);
            m_forced += forced ? 1U : 0U;
            m_skipped += static_cast<uint64_t>(frames - j) - (forced ? 1U : 0U);
            return;
        }
        m_clock.sleep_until(at);
        (void)show(at, step_start, step_us);
    }
}

void FramePacer::presentFree(int64_t step_start, int64_t step_us, int64_t deadline) {
    for (;;) {
        const int64_t t = m_clock.now();
        if (m_next < t - m_period) {
            // A whole frame behind: the frames that were due are left out and the cadence starts
            // again from now.
            m_skipped += static_cast<uint64_t>((t - m_next) / m_period);
            m_next = t;
        }
        const int64_t at = std::max(m_next, t);
        if (at + reserve() <= deadline) {
            m_clock.sleep_until(at);
            (void)show(at, step_start, step_us);
            continue;
        }
        // The frame does not fit before the step's deadline. One that is not due yet simply
        // waits for a later step: a slow rate is not a slow driver, and waiting for its slot
        // here would hold the step back.
        if (m_next > t) {
            m_deferred += at < deadline ? 1U : 0U;
            return;
        }
        // Due now without room: a stale picture is renewed at once while the step is still on
        // time (its lateness is caught up by the steps after it); otherwise the frame is shown
        // right after the coming step has drawn.
        if (t < deadline && isStale(t, step_us)) {
            m_forced += show(t, step_start, step_us) ? 1U : 0U;
            return;
        }
        ++m_deferred;
        return;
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
    std::array<char, 256> buf{};
    std::snprintf(
        buf.data(), buf.size(),
        "frames: %llu shown at up to %.1f a second%s, %llu not shown to keep a step on "
        "time, %llu waited for a step, %llu shown late on a stale picture, the dearest "
        "of the last %zu took %.3f ms",
        static_cast<unsigned long long>(m_frames),
        1e6 / static_cast<double>(m_slot > 0 ? m_slot : m_period),
        m_slot > 0 ? " locked to the steps" : "", static_cast<unsigned long long>(m_skipped),
        static_cast<unsigned long long>(m_deferred), static_cast<unsigned long long>(m_forced),
        m_recent_costs.size(), static_cast<double>(m_cost) / 1000.0);
    return buf.data();
}

}  // namespace df
