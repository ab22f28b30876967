#include "df/Music.h"

#include "platform/MusicStream.h"

namespace df {

Music::Music(std::unique_ptr<MusicStream> stream) : m_p_stream(std::move(stream)) {}

Music::~Music() = default;

void Music::play(bool loop) {
    m_p_stream->play();
    m_p_stream->setLoop(loop);
}

void Music::stop() { m_p_stream->stop(); }

void Music::pause() { m_p_stream->pause(); }

sf::SoundSource::Status Music::getStatus() const {
    switch (m_p_stream->status()) {
        case StreamStatus::PLAYING:
            return sf::SoundSource::Playing;
        case StreamStatus::PAUSED:
            return sf::SoundSource::Paused;
        case StreamStatus::STOPPED:
            break;
    }
    return sf::SoundSource::Stopped;
}

int64_t Music::getDuration() const { return m_p_stream->duration(); }

int64_t Music::getPlayingOffset() const { return m_p_stream->position(); }

float Music::getVolume() const { return m_p_stream->volume(); }

}  // namespace df
