#include "EngineClock.h"
#include "platform/Backends.h"
#include "platform/FramePresenter.h"
#include "platform/InputPump.h"
#include "platform/PacingClock.h"
#include "platform/SteadyTime.h"
#include "platform/TimeSource.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

namespace df {

// steadyMicros and sleepUntilMicros differ between systems: platform/posix/ and
// platform/windows/ (engine/CMakeLists.txt picks one).

namespace {

/// Paces steps to absolute deadlines anchor + n × frame (n the steps since the anchor), so
/// sleeping errors never add up. A step that ends late (a frame shown before it, a slow step, a
/// slow wake-up) is caught up: the steps after it start at once until they are back on their
/// deadlines, so that neither frames nor the odd dear step cost the steps time. Only a step more
/// than MAX_CATCH_UP_US behind lets the next start at once as the new anchor. While it waits, a
/// frame presenter may show frames up to the deadline.
class RealTimeSource final : public TimeSource {
public:
    explicit RealTimeSource(PacingClock clock) : m_clock(std::move(clock)) {}

    int64_t now() override { return m_clock.now(); }

    void beginStep() override {
        if (!m_anchored) {
            m_anchor = m_clock.now();
            m_last_start = m_anchor;
            m_anchored = true;
        }
    }

    void endStep(int64_t frame_us) override {
        beginStep();
        const int64_t step_start = m_anchor + m_steps_since_anchor * frame_us;
        ++m_steps_since_anchor;
        const int64_t deadline = m_anchor + m_steps_since_anchor * frame_us;
        if (m_p_presenter != nullptr) {
            m_p_presenter->presentUntil(step_start, frame_us, deadline);
        }
        const int64_t t = m_clock.now();
        if (t > deadline) {
            m_worst_overrun = std::max(m_worst_overrun, t - deadline);
            if (t - deadline > MAX_CATCH_UP_US) {
                m_anchor = t;
                m_steps_since_anchor = 0;
            }
        } else {
            m_clock.sleep_until(deadline);
        }
        const int64_t start = m_clock.now();
        record(start - m_last_start);
        m_last_start = start;
    }

    bool setFramePresenter(FramePresenter* p_presenter) override {
        m_p_presenter = p_presenter;
        return true;
    }

    [[nodiscard]] std::string summary() const override {
        if (m_periods.empty()) {
            return {};
        }
        std::vector<int32_t> sorted = m_periods;
        std::sort(sorted.begin(), sorted.end());
        const auto at = [&](double q) {
            const auto i = static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1));
            return static_cast<double>(sorted[i]) / 1000.0;
        };
        std::array<char, 160> buf{};
        std::snprintf(buf.data(), buf.size(),
                      "pacing: %llu steps, median period %.3f ms, p99 %.3f ms, worst overrun "
                      "%.3f ms",
                      static_cast<unsigned long long>(m_steps), at(0.5), at(0.99),
                      static_cast<double>(m_worst_overrun) / 1000.0);
        return buf.data();
    }

private:
    // Keeps memory bounded on long runs: the newest periods are what the summary describes.
    static constexpr std::size_t MAX_PERIODS = 1U << 20U;
    /// Further behind than this, steps start again from now instead of catching up: after a
    /// long stall a burst of steps would help no one.
    static constexpr int64_t MAX_CATCH_UP_US = 200000;

    void record(int64_t period) {
        ++m_steps;
        const auto p = static_cast<int32_t>(std::min<int64_t>(period, INT32_MAX));
        if (m_periods.size() < MAX_PERIODS) {
            m_periods.push_back(p);
        } else {
            m_periods[m_steps % MAX_PERIODS] = p;
        }
    }

    PacingClock m_clock;
    FramePresenter* m_p_presenter = nullptr;
    bool m_anchored = false;
    int64_t m_anchor = 0;
    int64_t m_steps_since_anchor = 0;
    int64_t m_last_start = 0;
    int64_t m_worst_overrun = 0;
    uint64_t m_steps = 0;
    std::vector<int32_t> m_periods;
};

/// Time moves only between steps, by exactly one frame.
class VirtualTimeSource final : public TimeSource {
public:
    int64_t now() override { return m_time.load(std::memory_order_relaxed); }
    void endStep(int64_t frame_us) override { m_time += frame_us; }

private:
    std::atomic<int64_t> m_time{0};  ///< also read by the log from SFML's audio thread
};

}  // namespace

std::unique_ptr<TimeSource> makeRealTimeSource() {
    // The window's input is read while the loop waits for the next step.
    return makeRealTimeSource({steadyMicros, [](int64_t deadline) {
                                   sleepUntilPumping(deadline, EngineClock::get().inputPump());
                               }});
}

std::unique_ptr<TimeSource> makeRealTimeSource(PacingClock clock) {
    return std::make_unique<RealTimeSource>(std::move(clock));
}

std::unique_ptr<TimeSource> makeVirtualTimeSource() {
    return std::make_unique<VirtualTimeSource>();
}

}  // namespace df
