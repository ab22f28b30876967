#pragma once

#include <SFML/Audio/SoundSource.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace df {

class ManagerWiring;

/// A streamed music track, owned by the resource manager and looked up by label.
class Music {
    friend class ManagerWiring;  // opens the stream of each track
    struct Stream;

public:
    /// Only the engine makes tracks: the resource manager, of the streams it opens.
    class Key {
        friend class ManagerWiring;
        Key() = default;
    };
    Music(Key key, std::unique_ptr<Stream> stream);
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
    /// The opened stream: a device stream or a simulated one.
    std::unique_ptr<Stream> m_p_stream;
};

}  // namespace df
