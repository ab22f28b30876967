/*
 * Keeps the run's time and step count on top of a TimeSource. start() takes the source and ties
 * the clock to the calling thread; from then on now() reads the source there and publishes the
 * reading for other threads, and advanceStep() derives the next step's time from the step's first
 * reading.
 */
#include "EngineClock.h"

#include "df/Configuration.h"
#include "platform/Platform.h"
#include "platform/TimeSource.h"

namespace df {

EngineClock& EngineClock::get() {
    static EngineClock clock;
    return clock;
}

namespace {

std::unique_ptr<TimeSource> steadyClock() {
    Platform platform;
    makeClock(Configuration{}, platform);
    return std::move(platform.time);
}

}  // namespace

// Until a run starts, the steady clock: Clock and the log work before start-up too.
EngineClock::EngineClock() : m_p_time(steadyClock()), m_run_thread(std::this_thread::get_id()) {}

EngineClock::~EngineClock() = default;

void EngineClock::start(std::unique_ptr<TimeSource> time) {
    m_p_time = std::move(time);
    m_run_thread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    m_step.store(0, std::memory_order_relaxed);
    m_read_in_step = false;
    // Must follow the change of m_run_thread, or now() could return the old m_latest. It also
    // counts as step 0's first reading.
    m_start.store(now(), std::memory_order_relaxed);
    m_step_time = m_start.load(std::memory_order_relaxed);
}

void EngineClock::advanceStep(int64_t frame_us) {
    // With frame_us 33000, a step first read at 5000 puts the next step at 38000, however late its
    // other readings were.
    m_step_time = (m_read_in_step ? m_first_in_step : m_step_time) + frame_us;
    m_read_in_step = false;
    m_step.fetch_add(1, std::memory_order_relaxed);
}

int64_t EngineClock::now() {
    if (std::this_thread::get_id() != m_run_thread.load(std::memory_order_relaxed)) {
        return m_latest.load(std::memory_order_relaxed);
    }
    const int64_t t = m_p_time->now();
    m_latest.store(t, std::memory_order_relaxed);
    if (!m_read_in_step) {
        m_first_in_step = t;
        m_read_in_step = true;
    }
    return t;
}

}  // namespace df
