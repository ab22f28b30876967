#pragma once

#include <cstdint>

namespace df {

/// How long a stream has played, on a time line the caller reads (microseconds): the time since
/// it was started, less its pauses. A device stream notices its own end only when its streaming
/// thread next looks, which under load can be many steps after the last sample; this tells the
/// end at the file's length.
class PlayedTime {
public:
    /// Starts again from from_us (0 for the beginning) at now.
    void start(int64_t now, int64_t from_us = 0) {
        m_base = from_us;
        m_since = now;
        m_running = true;
    }
    /// Stops counting, keeping what has been played.
    void pause(int64_t now) {
        if (m_running) {
            m_base += now - m_since;
            m_running = false;
        }
    }
    /// Counts on from what was played before the pause.
    void resume(int64_t now) {
        if (!m_running) {
            m_since = now;
            m_running = true;
        }
    }
    /// Nothing played, not counting.
    void reset() {
        m_base = 0;
        m_running = false;
    }
    [[nodiscard]] int64_t played(int64_t now) const {
        return m_base + (m_running ? now - m_since : 0);
    }

private:
    int64_t m_base = 0;   ///< played before m_since
    int64_t m_since = 0;  ///< when counting last began
    bool m_running = false;
};

}  // namespace df
