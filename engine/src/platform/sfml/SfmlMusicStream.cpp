#include "LeadInMusic.h"
#include "SfmlInputFile.h"
#include "WavInfo.h"
#include "platform/Backends.h"
#include "platform/MusicStream.h"
#include "platform/PlayedTime.h"
#include "platform/SteadyTime.h"

#include <SFML/System/Err.hpp>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>

namespace df {

namespace {

/// A device stream: sf::Music reads the file in pieces as it plays.
class SfmlMusicStream : public MusicStream {
public:
    bool open(const std::string& path, std::string& error) override {
        // SFML opens a WAV whose header claims more data than the file holds, reports the
        // header's length and then stops where the data runs out. The header is read first so
        // that such a file reports the length it really plays for, as the simulated stream does,
        // and a file without sample data is refused before SFML sees it.
        // SFML streams from the file that was checked, so it never opens a FIFO or a device.
        m_music.stop();  // a stream opened before must stop reading its file first
        WavInfo info;
        if (!m_file.open(path, error) || !readWavInfo(m_file.file(), info, error) ||
            m_file.seek(0) != 0) {
            return false;
        }
        // Catch SFML's own reason so that the caller reports it once, with the file.
        std::ostringstream reason;
        std::streambuf* p_previous = sf::err().rdbuf(reason.rdbuf());
        const bool opened = m_music.openFromStream(m_file);
        sf::err().rdbuf(p_previous);
        if (!opened) {
            std::string text = reason.str();
            while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
                text.pop_back();
            }
            error = "cannot open as a stream" + (text.empty() ? "" : " (SFML: " + text + ")");
            return false;
        }
        m_duration = std::min<int64_t>(m_music.getDuration().asMicroseconds(), info.duration_us);
        m_last_position = 0;
        m_played.reset();
        m_ended = false;
        return true;
    }

    void setStartOffset(int64_t microseconds) override { m_start_offset = microseconds; }

    void play() override {
        // Playing or stopped, play starts over; only a resume keeps the position.
        const int64_t now = steadyMicros();
        if (hasEnded()) {
            m_music.stop();  // what SFML still plays of the end is cut: the stream has ended
        }
        m_ended = false;
        if (m_music.getStatus() == sf::SoundSource::Paused) {
            m_played.resume(now);
            m_music.play();
            return;
        }
        m_last_position = 0;
        m_last_raw = 0;
        m_in_lead_in_lap = true;
        // The time played counts from the start offset, as the track's position does: a lead-in
        // of silence starts it below zero, a seek into the track above, so the stream ends when
        // the rest of the track has played, as the simulated one does.
        const int64_t start = std::min(m_start_offset, m_duration);
        m_played.start(now, start);
        if (m_start_offset == 0) {
            m_music.play();
            return;
        }
        // The start offset: a lead-in of silence, or a seek into the track before it plays (a
        // stopped stream plays on from where it was put).
        m_music.stop();
        m_music.setLeadIn(-m_start_offset);
        if (m_start_offset > 0) {
            m_music.setPlayingOffset(sf::microseconds(start));
        }
        m_music.play();
    }
    void pause() override {
        if (!hasEnded()) {  // an ended stream stays stopped
            m_music.pause();
            m_played.pause(steadyMicros());
        }
    }
    void stop() override {
        m_music.stop();
        m_last_position = 0;
        m_last_raw = 0;
        m_in_lead_in_lap = true;
        m_played.reset();
        m_ended = false;
    }
    void setLoop(bool loop) override {
        if (!loop && m_music.getLoop() && m_duration > 0 && !hasEnded()) {
            // From now on the stream ends with the lap it is in.
            const int64_t now = steadyMicros();
            const int64_t lap = m_played.played(now) % m_duration;
            const bool paused = m_music.getStatus() == sf::SoundSource::Paused;
            m_played.start(now, lap);
            if (paused) {
                m_played.pause(now);
            }
        }
        m_music.setLoop(loop);
    }
    void setVolume(float percent) override { m_music.setVolume(percent); }
    [[nodiscard]] float volume() const override { return m_music.getVolume(); }
    [[nodiscard]] StreamStatus status() const override {
        if (hasEnded()) {
            return StreamStatus::STOPPED;
        }
        switch (m_music.getStatus()) {
            case sf::SoundSource::Playing:
                return StreamStatus::PLAYING;
            case sf::SoundSource::Paused:
                return StreamStatus::PAUSED;
            case sf::SoundSource::Stopped:
                break;
        }
        return StreamStatus::STOPPED;
    }
    [[nodiscard]] int64_t duration() const override { return m_duration; }

    [[nodiscard]] int64_t position() const override {
        if (hasEnded() || m_music.getStatus() == sf::SoundSource::Stopped) {
            m_last_position = 0;
            return 0;
        }
        // The stream's offset advances in buffer-sized jumps and can read behind an earlier
        // reading, so it is held monotonic; a jump back by more than half the track while
        // looping is a new lap.
        const int64_t length = m_duration;
        // A lead-in's silence counts as played samples for SFML: it is taken off until the
        // first lap ends (SFML's count starts again at each lap).
        const int64_t lead_in = m_music.leadIn();
        const int64_t raw = std::clamp<int64_t>(m_music.getPlayingOffset().asMicroseconds(), 0,
                                                std::max<int64_t>(length, 0) + lead_in);
        if (raw + length / 2 < m_last_raw) {
            m_in_lead_in_lap = false;
        }
        m_last_raw = raw;
        const int64_t offset = std::clamp<int64_t>(raw - (m_in_lead_in_lap ? lead_in : 0), 0,
                                                   std::max<int64_t>(length, 0));
        if (offset >= m_last_position ||
            (m_music.getLoop() && m_last_position - offset > length / 2)) {
            m_last_position = offset;
        }
        return m_last_position;
    }

private:
    /// Whether a stream that does not loop has played its whole length. SFML sees its end only
    /// when its streaming thread next wakes after the last buffer (15 to 40 ms later, and far
    /// more on a loaded machine), so the end is told here from the time played, on the steady
    /// clock the device plays by; the simulated stream ends at the same moment on the run's
    /// clock.
    [[nodiscard]] bool hasEnded() const {
        if (!m_ended && !m_music.getLoop() && m_music.getStatus() == sf::SoundSource::Playing &&
            m_played.played(steadyMicros()) >= m_duration) {
            m_ended = true;
        }
        return m_ended;
    }

    SfmlInputFile m_file;  // declared first: the music reads from it until it is destroyed
    LeadInMusic m_music;
    int64_t m_duration = 0;  ///< microseconds of sample data the file really holds
    int64_t m_start_offset = 0;
    mutable int64_t m_last_position = 0;
    mutable int64_t m_last_raw = 0;        ///< SFML's last offset reading, lead-in included
    mutable bool m_in_lead_in_lap = true;  ///< the lap that began with the lead-in
    PlayedTime m_played;                   ///< the track's position by the steady clock
    mutable bool m_ended = false;          ///< played to its length; SFML may not know yet
};

}  // namespace

std::unique_ptr<MusicStream> makeSfmlMusicStream() { return std::make_unique<SfmlMusicStream>(); }

}  // namespace df
