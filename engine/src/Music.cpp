/*
 * Plays a music track by forwarding each call to the MusicStream held in Music::Stream. makeMusic
 * builds the track around an opened stream, which must not be null, since the calls use it
 * unchecked.
 */
#include "df/Music.h"

#include "ManagerWiring.h"
#include "platform/MusicStream.h"

namespace df {

struct Music::Stream {
    explicit Stream(std::unique_ptr<MusicStream> opened) : device(std::move(opened)) {}
    std::unique_ptr<MusicStream> device;
};

// The Key is unused: it is there as proof that the caller could make one, as ManagerWiring does,
// while make_unique can still reach the constructor.
Music::Music(Key /*key*/, std::unique_ptr<Stream> stream) : m_p_stream(std::move(stream)) {}

std::unique_ptr<Music> ManagerWiring::makeMusic(std::unique_ptr<MusicStream> stream) {
    return std::make_unique<Music>(Music::Key(),
                                   std::make_unique<Music::Stream>(std::move(stream)));
}

Music::~Music() = default;

void Music::play(bool loop) {
    m_p_stream->device->play();
    m_p_stream->device->setLoop(loop);
}

void Music::stop() { m_p_stream->device->stop(); }

void Music::pause() { m_p_stream->device->pause(); }

sf::SoundSource::Status Music::getStatus() const {
    switch (m_p_stream->device->status()) {
        case StreamStatus::PLAYING:
            return sf::SoundSource::Playing;
        case StreamStatus::PAUSED:
            return sf::SoundSource::Paused;
        case StreamStatus::STOPPED:
            // Leaves the switch for the return below, which also covers a value outside the three.
            break;
    }
    return sf::SoundSource::Stopped;
}

int64_t Music::getDuration() const { return m_p_stream->device->duration(); }

int64_t Music::getPlayingOffset() const { return m_p_stream->device->position(); }

float Music::getVolume() const { return m_p_stream->device->volume(); }

}  // namespace df
