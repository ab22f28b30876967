#pragma once

#include <SFML/Audio/SoundSource.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace df {

class MusicStream;

/// A streamed music track, owned by the resource manager and looked up by label.
class Music {
public:
    /// Takes the opened stream (a device stream or a simulated one).
    explicit Music(std::unique_ptr<MusicStream> stream);
    ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;
    Music(Music&&) = delete;
    Music& operator=(Music&&) = delete;

    void setLabel(std::string label) { m_label = std::move(label); }
    [[nodiscard]] const std::string& getLabel() const { return m_label; }

    /// Starts the stream, then sets its loop flag. A paused stream resumes where it was paused; a
    /// playing one starts again from the beginning; a stopped one starts from the beginning.
    void play(bool loop = true);
    /// Stops and rewinds.
    void stop();
    /// Pauses; play resumes from here. Pausing a paused or stopped stream changes nothing.
    void pause();
    /// The stream's own status: Stopped, Paused or Playing.
    [[nodiscard]] sf::SoundSource::Status getStatus() const;
    /// Length of the track in microseconds.
    [[nodiscard]] int64_t getDuration() const;
    /// The playing position in microseconds; 0 when stopped.
    [[nodiscard]] int64_t getPlayingOffset() const;
    /// Loudness from 0 to 100, as music_volume set it.
    [[nodiscard]] float getVolume() const;

private:
    std::string m_label;
    std::unique_ptr<MusicStream> m_p_stream;
};

}  // namespace df
