#include "WavInfo.h"
#include "platform/Backends.h"
#include "platform/MusicStream.h"
#include "platform/TimeSource.h"

#include <algorithm>

namespace df {

namespace {

/// A stream that plays nothing but keeps the status a device stream would have, on the run's
/// clock: a non-looping stream is stopped once its length has gone by, a looping one wraps.
class SimulatedMusicStream final : public MusicStream {
public:
    explicit SimulatedMusicStream(TimeSource& clock) : m_clock(clock) {}

    bool open(const std::string& path, std::string& error) override {
        WavInfo info;
        if (!readWavInfo(path, info, error)) {
            return false;
        }
        m_duration = info.duration_us;
        return true;
    }

    void setStartOffset(int64_t microseconds) override { m_start_offset = microseconds; }

    void play() override {
        settle();
        m_started_at = m_clock.now();
        if (m_status != StreamStatus::PAUSED) {
            // A negative start is a stretch of silence before the track: the position runs from
            // below zero and reads 0 until it gets there, as a device stream plays its lead-in.
            m_offset = m_start_offset;
        }
        m_status = StreamStatus::PLAYING;
    }

    void pause() override {
        settle();
        if (m_status == StreamStatus::PLAYING) {
            m_offset = rawPositionNow();
            m_status = StreamStatus::PAUSED;
        }
    }

    void stop() override {
        m_status = StreamStatus::STOPPED;
        m_offset = 0;
    }

    // Silent, so the loudness is only kept to be read back.
    void setVolume(float percent) override { m_volume = percent; }
    [[nodiscard]] float volume() const override { return m_volume; }

    void setLoop(bool loop) override {
        // Re-base on the current position, so the change applies from now on.
        settle();
        if (m_status == StreamStatus::PLAYING) {
            m_offset = rawPositionNow();
            m_started_at = m_clock.now();
        }
        m_loop = loop;
    }

    [[nodiscard]] StreamStatus status() const override {
        settle();
        return m_status;
    }

    [[nodiscard]] int64_t duration() const override { return m_duration; }

    [[nodiscard]] int64_t position() const override {
        settle();
        if (m_status == StreamStatus::PLAYING) {
            return positionNow();
        }
        return m_status == StreamStatus::PAUSED ? std::max<int64_t>(m_offset, 0) : 0;
    }

private:
    float m_volume = 100;
    /// Position while playing, wrapped for a looping stream; below zero during a lead-in.
    [[nodiscard]] int64_t rawPositionNow() const {
        const int64_t raw = m_offset + (m_clock.now() - m_started_at);
        if (m_loop && m_duration > 0 && raw > 0) {
            return raw % m_duration;
        }
        return raw;
    }
    /// The same, reading 0 during a lead-in.
    [[nodiscard]] int64_t positionNow() const { return std::max<int64_t>(rawPositionNow(), 0); }

    /// A non-looping stream that has played to its end is stopped.
    void settle() const {
        if (m_status == StreamStatus::PLAYING && !m_loop && positionNow() >= m_duration) {
            m_status = StreamStatus::STOPPED;
            m_offset = 0;
        }
    }

    TimeSource& m_clock;
    int64_t m_duration = 0;
    int64_t m_start_offset = 0;
    mutable StreamStatus m_status = StreamStatus::STOPPED;
    mutable int64_t m_offset = 0;
    int64_t m_started_at = 0;
    bool m_loop = false;
};

}  // namespace

std::unique_ptr<MusicStream> makeSimulatedMusicStream(TimeSource& clock) {
    return std::make_unique<SimulatedMusicStream>(clock);
}

}  // namespace df
