#pragma once

#include <SFML/Audio/Music.hpp>

#include <cstdint>
#include <vector>

namespace df {

/// An sf::Music that plays a stretch of silence before its track each time it starts from the
/// beginning (not on a loop's later laps): how a negative audio offset delays the music without
/// the game loop having to start it late.
class LeadInMusic : public sf::Music {
public:
    /// The silence before the track, in microseconds; takes effect at the next start.
    void setLeadIn(int64_t microseconds);
    [[nodiscard]] int64_t leadIn() const { return m_lead_in_us; }

protected:
    bool onGetData(Chunk& data) override;
    void onSeek(sf::Time time_offset) override;

private:
    int64_t m_lead_in_us = 0;
    std::size_t m_silence_left = 0;  ///< samples (all channels) still to play before the track
    std::vector<sf::Int16> m_silence;
};

}  // namespace df
