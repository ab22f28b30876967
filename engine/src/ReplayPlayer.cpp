/*
 * Plays a recorded run back by replacing the platform's clock, input and music with wrappers that
 * answer from the recording. The wrappers share one Playback, which holds the replay and the
 * clock's place in it; shared ownership keeps it alive for those that outlive the session. Until
 * startUpDone the clock stands at the recorded start. After that, readings are handed out step by
 * step, endStep moves on to the next step, and finish freezes the clock at its latest reading.
 */
#include "ReplayPlayer.h"

#include "EngineClock.h"
#include "df/LogManager.h"
#include "platform/Backends.h"
#include "platform/InputSource.h"
#include "platform/MusicStream.h"
#include "platform/Platform.h"
#include "platform/TimeSource.h"

#include <utility>

namespace df {

namespace {

/// What the player's wrappers share: the replay, and where the clock is in it.
class Playback {
public:
    // m_current is read from the member m_replay, as the parameter has been moved from by then;
    // m_replay must therefore stay declared before it.
    Playback(std::string path, Replay replay, std::vector<std::string> notes)
        : m_path(std::move(path)),
          m_replay(std::move(replay)),
          m_notes(std::move(notes)),
          m_current(m_replay.start) {}

    /// The next recorded reading of the step. Past the step's last one the last repeats; the
    /// engine's own start-up reads the recorded start.
    int64_t reading() {
        if (!m_started) {
            return m_replay.start;
        }
        // Muted or finished, the clock repeats its latest value and uses up no recorded reading,
        // so the game's later readings still line up. With 100 and 130 recorded for a step, three
        // calls give 100, 130 and 130.
        if (!m_finished && m_muted == 0 && m_p_values != nullptr && m_index < m_p_values->size()) {
            m_current = (*m_p_values)[m_index++];
        }
        return m_current;
    }

    void endStep() {
        if (!m_started || m_finished) {
            return;
        }
        // The next step's start is predicted from this step's first reading, or from its own
        // prediction if nothing was recorded for it. A run of steps without recorded readings thus
        // advances by prediction alone.
        const int64_t first = m_p_values != nullptr ? m_p_values->front() : m_predicted;
        enterStep(m_step + 1, nextPredictedStart(first, m_replay.frame_time));
    }

    void startUpDone() {
        for (const std::string& note : m_notes) {
            LM().writeMessage(note);
        }
        LM().writeLog("REPLAY: playing %s: %d steps%s, seed %lld", m_path.c_str(), m_replay.steps,
                      m_replay.finished ? "" : " (the recording stopped without shutting down)",
                      static_cast<long long>(m_replay.seed));
        // Set after the lines above are logged: a clock reading made while writing them returns
        // the recorded start and takes nothing from step 0.
        m_started = true;
        enterStep(0, m_replay.start);
    }

    void finish() { m_finished = true; }

    [[nodiscard]] const Replay& replay() const { return m_replay; }
    [[nodiscard]] int newMusicId() { return m_next_music_id++; }

    /// Readings made while muted belong to a music stream's own workings, not to the game.
    void mute() { ++m_muted; }
    void unmute() { --m_muted; }

private:
    // Until the first recorded reading of the step is taken, the clock shows the predicted start.
    // For a step with no entry it shows that throughout.
    void enterStep(int step, int64_t predicted) {
        m_step = step;
        m_predicted = predicted;
        m_current = predicted;
        m_index = 0;
        const auto it = m_replay.clock.find(step);
        m_p_values = it == m_replay.clock.end() ? nullptr : &it->second;
    }

    std::string m_path;
    Replay m_replay;
    std::vector<std::string> m_notes;
    bool m_started = false;
    bool m_finished = false;
    int m_step = 0;
    int64_t m_predicted = 0;
    int64_t m_current;                                 // the latest reading
    // Points into m_replay.clock, which must not change while the playback lives.
    const std::vector<int64_t>* m_p_values = nullptr;  // this step's readings, or null
    std::size_t m_index = 0;
    // A count rather than a flag, so that nested Muted scopes work: the clock resumes when the
    // outermost ends.
    int m_muted = 0;
    int m_next_music_id = 0;
};

/// Mutes a playback for the length of a scope.
class Muted {
public:
    explicit Muted(Playback& p) : m_p(p) { m_p.mute(); }
    ~Muted() { m_p.unmute(); }
    Muted(const Muted&) = delete;
    Muted& operator=(const Muted&) = delete;
    Muted(Muted&&) = delete;
    Muted& operator=(Muted&&) = delete;

private:
    Playback& m_p;
};

/// The recorded clock: no sleeping, every reading as recorded.
class PlaybackClock final : public TimeSource {
public:
    explicit PlaybackClock(std::shared_ptr<Playback> playback)
        : m_p_playback(std::move(playback)) {}

    int64_t now() override { return m_p_playback->reading(); }
    void endStep(int64_t /*frame_us*/) override { m_p_playback->endStep(); }

private:
    std::shared_ptr<Playback> m_p_playback;
};

/// A simulated stream that reports the recorded statuses, offsets and length. Its status follows
/// its commands, except where the recording says the stream reported otherwise: that is where
/// the recorded device stream ended a song, on the device's own time.
class PlaybackMusic final : public MusicStream {
public:
    PlaybackMusic(std::unique_ptr<MusicStream> inner, std::shared_ptr<Playback> playback)
        : m_p_inner(std::move(inner)), m_p_playback(std::move(playback)) {
        // Streams are matched to the recording by order of creation: the first made gets id 0 and
        // musics[0]. A stream beyond the recorded ones gets no record and falls back on the
        // simulated stream.
        const int id = m_p_playback->newMusicId();
        const std::vector<ReplayMusic>& musics = m_p_playback->replay().musics;
        if (static_cast<std::size_t>(id) < musics.size()) {
            m_p_recorded = &musics[static_cast<std::size_t>(id)];
        }
    }

    bool open(const std::string& path, std::string& error) override {
        {
            const Muted muted(*m_p_playback);
            if (!m_p_inner->open(path, error)) {
                return false;
            }
        }
        // A stream that failed to open in the recorded run must fail here too, even though the
        // simulated one opened, or the game would take another course.
        if (m_p_recorded != nullptr && !m_p_recorded->opened) {
            error = "the recorded run could not open it";
            return false;
        }
        return true;
    }

    void play() override {
        const Muted muted(*m_p_playback);
        m_p_inner->play();
        // The model follows the command as well, since status answers from it and not from the
        // inner stream.
        m_model.play();
    }
    void pause() override {
        const Muted muted(*m_p_playback);
        m_p_inner->pause();
        m_model.pause();
    }
    void stop() override {
        const Muted muted(*m_p_playback);
        m_p_inner->stop();
        m_model.stop();
    }
    void setLoop(bool loop) override {
        const Muted muted(*m_p_playback);
        m_p_inner->setLoop(loop);
    }
    void setVolume(float percent) override {
        const Muted muted(*m_p_playback);
        m_p_inner->setVolume(percent);
    }
    [[nodiscard]] float volume() const override { return m_p_inner->volume(); }

    [[nodiscard]] sf::SoundSource::Status status() const override {
        const int step = EngineClock::get().step();
        const int query = m_queries.next(step);
        if (m_p_recorded != nullptr) {
            const std::vector<ReplayStatusChange>& changes = m_p_recorded->changes;
            // Applies the changes due up to this query, in order, and never goes back. A change
            // recorded at step 10, query 2 is not seen by query 1 of that step, but is by query 2,
            // or by the first query of step 11 if the game asked less often.
            while (m_next_change < changes.size() && (changes[m_next_change].step < step ||
                                                      (changes[m_next_change].step == step &&
                                                       changes[m_next_change].query <= query))) {
                m_model.status = changes[m_next_change++].status;
            }
        }
        return m_model.status;
    }

    [[nodiscard]] int64_t duration() const override {
        // The recorded length counts only if the recorded stream opened; otherwise the simulated
        // stream gives its own.
        if (m_p_recorded != nullptr && m_p_recorded->opened) {
            return m_p_recorded->length;
        }
        const Muted muted(*m_p_playback);
        return m_p_inner->duration();
    }

    [[nodiscard]] int64_t position() const override {
        const int step = EngineClock::get().step();
        const auto index = static_cast<std::size_t>(m_offset_queries.next(step));
        if (m_p_recorded != nullptr) {
            const auto it = m_p_recorded->offsets.find(step);
            // The n-th question within a step gets the n-th recorded offset. Questions past the
            // recorded ones go to the simulated stream, muted so that its clock readings are not
            // taken from the game's.
            if (it != m_p_recorded->offsets.end() && index < it->second.size()) {
                return it->second[index];
            }
        }
        const Muted muted(*m_p_playback);
        return m_p_inner->position();
    }

private:
    std::unique_ptr<MusicStream> m_p_inner;
    std::shared_ptr<Playback> m_p_playback;
    const ReplayMusic* m_p_recorded = nullptr;  // null: the recording has no such stream
    mutable ReplayStatusModel m_model;
    mutable ReplayQueryCounter m_queries;
    mutable ReplayQueryCounter m_offset_queries;
    mutable std::size_t m_next_change = 0;
};

class ReplayPlayer final : public ReplaySession {
public:
    explicit ReplayPlayer(std::shared_ptr<Playback> playback) : m_p_playback(std::move(playback)) {}

    void wrapTime(Platform& platform) override {
        platform.time = std::make_unique<PlaybackClock>(m_p_playback);
    }
    void wrapDevices(Platform& platform) override {
        platform.input = makeEventInput(m_p_playback->replay().inputs);
        // The factory in place is moved into the new one, which calls it for the inner stream and
        // wraps the result. The captured playback keeps the replay alive for streams made later.
        platform.music = [make = std::move(platform.music), playback = m_p_playback] {
            return std::make_unique<PlaybackMusic>(make(), playback);
        };
    }
    // Nothing to do: the input being applied comes from the recording already.
    void onInput(int /*step*/, const InputBatch& /*batch*/) override {}
    void startUpDone(int64_t /*seed*/) override { m_p_playback->startUpDone(); }
    [[nodiscard]] bool endsAfter(int step) const override {
        // Steps count from 0, so a recording of 10 steps ends after step 9.
        return step + 1 >= m_p_playback->replay().steps;
    }
    void finish(int /*steps*/) override { m_p_playback->finish(); }

private:
    std::shared_ptr<Playback> m_p_playback;
};

}  // namespace

std::unique_ptr<ReplaySession> makeReplayPlayer(std::string path, Replay replay,
                                                std::vector<std::string> notes) {
    return std::make_unique<ReplayPlayer>(
        std::make_shared<Playback>(std::move(path), std::move(replay), std::move(notes)));
}

}  // namespace df
