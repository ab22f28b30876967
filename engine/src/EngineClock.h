#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace df {

class InputPump;
class TimeSource;

/// The step count and the run's time source, below every manager: the log, Clock, the simulated
/// music stream and the replay code read them here.
///
/// Only the thread that started the run reads the time source itself: its readings are the ones a
/// replay records and plays back, one by one. Any other thread (SFML's audio thread logging an
/// error) gets the latest of those readings, which changes nothing of the run and needs no lock.
class EngineClock {
public:
    /// The run's clock.
    static EngineClock& get();

    EngineClock();
    ~EngineClock();
    EngineClock(const EngineClock&) = delete;
    EngineClock& operator=(const EngineClock&) = delete;
    EngineClock(EngineClock&&) = delete;
    EngineClock& operator=(EngineClock&&) = delete;

    /// Starts a run on the calling thread with time as its clock: step 0, and the first reading
    /// as the start-up time.
    void start(std::unique_ptr<TimeSource> time);

    /// The number of the current step; safe from any thread.
    [[nodiscard]] int step() const { return m_step.load(std::memory_order_relaxed); }
    /// The step is over: the next one, frame_us later, begins.
    void advanceStep(int64_t frame_us);
    /// The current step's time, in microseconds, taking no reading: step 0's is the start; each
    /// later step's is the first reading of the step before plus frame_us (the step before's time
    /// plus frame_us when it read nothing). Derived from the readings alone, so a replay, which
    /// returns the recorded readings, gives every step the same time. Only on the run's thread.
    [[nodiscard]] int64_t stepTime() const { return m_step_time; }

    /// Microseconds on the run's time line; see the class comment for other threads.
    [[nodiscard]] int64_t now();
    /// Microseconds since start.
    [[nodiscard]] int64_t sinceStart() { return now() - m_start.load(std::memory_order_relaxed); }

    /// The time source, for the game loop's pacing; only on the run's thread.
    [[nodiscard]] TimeSource& source() { return *m_p_time; }

    /// What reads the window's input while the loop sleeps (between steps, between frames), or
    /// null: then the input is read once a step. Only on the run's thread.
    [[nodiscard]] InputPump* inputPump() const { return m_p_input_pump; }
    void setInputPump(InputPump* p_pump) { m_p_input_pump = p_pump; }

private:
    std::unique_ptr<TimeSource> m_p_time;
    InputPump* m_p_input_pump = nullptr;
    std::atomic<std::thread::id> m_run_thread;
    std::atomic<int> m_step{0};
    std::atomic<int64_t> m_latest{0};  ///< the run thread's latest reading
    std::atomic<int64_t> m_start{0};
    int64_t m_step_time = 0;
    int64_t m_first_in_step = 0;  ///< the step's first reading, once m_read_in_step
    bool m_read_in_step = false;
};

}  // namespace df
