#pragma once

#include <cstdint>
#include <string>

namespace df {

/// What a music stream is doing.
enum class StreamStatus { STOPPED, PAUSED, PLAYING };

/// One streamed track: a device stream or a simulated one that follows the engine clock.
class MusicStream {
public:
    virtual ~MusicStream() = default;
    /// Opens the file for streaming. Returns false with the reason in error.
    virtual bool open(const std::string& path, std::string& error) = 0;
    /// Where a start from the beginning begins, in microseconds: a positive value starts that far
    /// into the track, a negative one plays that much silence first. Resumes are not affected.
    virtual void setStartOffset(int64_t microseconds) = 0;
    /// Starts from the beginning when stopped or playing; resumes when paused.
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setLoop(bool loop) = 0;
    /// Loudness from 0 (silent) to 100 (as recorded).
    virtual void setVolume(float percent) = 0;
    [[nodiscard]] virtual float volume() const = 0;
    [[nodiscard]] virtual StreamStatus status() const = 0;
    /// Microseconds.
    [[nodiscard]] virtual int64_t duration() const = 0;
    /// The playing position in microseconds, 0 when stopped.
    [[nodiscard]] virtual int64_t position() const = 0;
};

}  // namespace df
