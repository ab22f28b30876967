#include "SfmlInputFile.h"
#include "WavInfo.h"
#include "platform/Backends.h"
#include "platform/MusicStream.h"
#include "platform/PlayedTime.h"
#include "platform/SteadyTime.h"

#include <SFML/Audio/Music.hpp>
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

    void play() override {
        // Playing or stopped, play starts over; only a resume keeps the position.
        const int64_t now = steadyMicros();
        if (hasEnded()) {
            m_music.stop();  // what SFML still plays of the end is cut: the stream has ended
        }
        if (m_music.getStatus() == sf::SoundSource::Paused) {
            m_played.resume(now);
        } else {
            m_last_position = 0;
            m_played.start(now);
        }
        m_ended = false;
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
        const int64_t offset = std::clamp<int64_t>(m_music.getPlayingOffset().asMicroseconds(), 0,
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
    sf::Music m_music;
    int64_t m_duration = 0;  ///< microseconds of sample data the file really holds
    mutable int64_t m_last_position = 0;
    PlayedTime m_played;
    mutable bool m_ended = false;  ///< played to its length; SFML may not know yet
};

}  // namespace

std::unique_ptr<MusicStream> makeSfmlMusicStream() { return std::make_unique<SfmlMusicStream>(); }

}  // namespace df
