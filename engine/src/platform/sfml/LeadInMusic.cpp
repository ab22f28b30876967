#include "LeadInMusic.h"

#include <algorithm>

namespace df {

namespace {

/// Silence is handed over in pieces of this many milliseconds, like the track's own buffers.
constexpr std::size_t SILENCE_PIECE_MS = 20;

}  // namespace

void LeadInMusic::setLeadIn(int64_t microseconds) {
    m_lead_in_us = std::max<int64_t>(microseconds, 0);
    onSeek(sf::Time::Zero);
}

bool LeadInMusic::onGetData(Chunk& data) {
    if (m_silence_left == 0) {
        return sf::Music::onGetData(data);
    }
    const std::size_t channels = std::max<unsigned>(getChannelCount(), 1);
    const std::size_t piece =
        std::max<std::size_t>(getSampleRate() * SILENCE_PIECE_MS / 1000 * channels, channels);
    const std::size_t count = std::min(m_silence_left, piece);
    m_silence.assign(count, 0);
    m_silence_left -= count;
    data.samples = m_silence.data();
    data.sampleCount = count;
    return true;
}

void LeadInMusic::onSeek(sf::Time time_offset) {
    // A start from the beginning (play after stop, or a new track) plays the lead-in; a seek
    // into the track does not. Whole frames only, so the channels stay in step.
    const auto channels = static_cast<int64_t>(std::max<unsigned>(getChannelCount(), 1));
    const int64_t frames = m_lead_in_us * static_cast<int64_t>(getSampleRate()) / 1000000;
    m_silence_left =
        time_offset == sf::Time::Zero ? static_cast<std::size_t>(frames * channels) : 0;
    if (getChannelCount() > 0) {
        sf::Music::onSeek(time_offset);
    }
}

}  // namespace df
