#include "replay/ReplayPlayer.h"

#include "df/LogManager.h"
#include "platform/InputSource.h"
#include "platform/MusicStream.h"
#include "platform/Platform.h"
#include "platform/TimeSource.h"
#include "replay/ReplayMusicStream.h"

#include <algorithm>
#include <utility>

namespace df {

namespace {

/// What the player's wrappers share: the replay, and where the clock is in it.
class Playback {
public:
    Playback(std::string path, Replay replay)
        : m_path(std::move(path)), m_replay(std::move(replay)), m_current(m_replay.start) {}

    /// The next recorded reading of the step. Past the step's last one the last repeats; the
    /// engine's own start-up reads the recorded start.
    int64_t reading() {
        if (!m_started) {
            return m_replay.start;
        }
        if (!m_finished && m_p_values != nullptr && m_index < m_p_values->size()) {
            m_current = (*m_p_values)[m_index++];
        }
        return m_current;
    }

    void endStep() {
        if (!m_started || m_finished) {
            return;
        }
        const int64_t first = m_p_values != nullptr ? m_p_values->front() : m_predicted;
        enterStep(m_step + 1, nextPredictedStart(first, m_replay.frame_time));
    }

    void startUpDone() {
        LM().writeLog("REPLAY: playing %s: %d steps%s, seed %lld", m_path.c_str(), m_replay.steps,
                      m_replay.finished ? "" : stoppedEarly().c_str(),
                      static_cast<long long>(m_replay.seed));
        if (!m_replay.has_stamps && hasKeys()) {
            LM().writeLog(
                "REPLAY: %s holds no key times (recorded before they were kept): its "
                "keys count as read at the start of their steps, so their timings are "
                "whole steps",
                m_path.c_str());
        }
        m_started = true;
        enterStep(0, m_replay.start);
    }

    void finish() { m_finished = true; }

    /// Whether the recording holds any press or release.
    [[nodiscard]] bool hasKeys() const {
        return std::any_of(
            m_replay.inputs.begin(), m_replay.inputs.end(), [](const ReplayInput& i) {
                return i.kind == ReplayInput::Kind::PRESS || i.kind == ReplayInput::Kind::RELEASE;
            });
    }

    /// Where a recording without its end line stops, for the start-up line.
    [[nodiscard]] std::string stoppedEarly() const {
        const int last = m_replay.steps - 2;  // the step of the last clock line
        if (m_replay.last_clock_line == 0) {
            return " (the recording stopped without shutting down, before its first clock line)";
        }
        return " (the recording stopped without shutting down, after the clock line of step " +
               std::to_string(last) + " on line " + std::to_string(m_replay.last_clock_line) + ")";
    }

    [[nodiscard]] const Replay& replay() const { return m_replay; }
    [[nodiscard]] int newMusicId() { return m_next_music_id++; }
    /// The current step's predicted start: what the recorded input's stamps count from.
    [[nodiscard]] int64_t predictedStart() const { return m_predicted; }
    /// The latest reading, taking none: what the simulated music streams follow.
    [[nodiscard]] int64_t latest() const { return m_current; }

private:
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
    bool m_started = false;
    bool m_finished = false;
    int m_step = 0;
    int64_t m_predicted = 0;
    int64_t m_current;                                 // the latest reading
    const std::vector<int64_t>* m_p_values = nullptr;  // this step's readings, or null
    std::size_t m_index = 0;
    int m_next_music_id = 0;
};

/// The recorded clock: every reading as recorded; the steps paced by the run's own clock (the
/// virtual one, which never sleeps, unless the run is watched in a window).
class PlaybackClock final : public TimeSource {
public:
    PlaybackClock(std::unique_ptr<TimeSource> pace, std::shared_ptr<Playback> playback)
        : m_p_pace(std::move(pace)), m_p_playback(std::move(playback)) {}

    int64_t now() override { return m_p_playback->reading(); }
    void beginStep() override { m_p_pace->beginStep(); }
    void endStep(int64_t frame_us) override {
        m_p_playback->endStep();
        m_p_pace->endStep(frame_us);
    }
    // A watched run's window shows its frames between the steps as a live run's does.
    bool setFramePresenter(FramePresenter* p_presenter) override {
        return m_p_pace->setFramePresenter(p_presenter);
    }
    [[nodiscard]] std::string summary() const override { return m_p_pace->summary(); }

private:
    std::unique_ptr<TimeSource> m_p_pace;
    std::shared_ptr<Playback> m_p_playback;
};

/// The clock the simulated music streams follow while playing: the latest recorded reading, so
/// that their own workings take no reading from the game's.
class PlaybackMusicClock final : public TimeSource {
public:
    explicit PlaybackMusicClock(std::shared_ptr<Playback> playback)
        : m_p_playback(std::move(playback)) {}

    int64_t now() override { return m_p_playback->latest(); }
    void endStep(int64_t /*frame_us*/) override {}

private:
    std::shared_ptr<Playback> m_p_playback;
};

/// The recorded input, each line delivered in its step. The run's own input is still read, so a
/// watched run's window keeps answering, but none of it reaches the game: closing the window or
/// pressing Q ends the playback early.
class PlaybackInput final : public InputSource {
public:
    PlaybackInput(std::unique_ptr<InputSource> live, std::shared_ptr<Playback> playback)
        : m_p_live(std::move(live)), m_p_playback(std::move(playback)) {}

    void poll(int step, InputBatch& batch) override {
        if (m_p_live) {
            InputBatch live;
            m_p_live->poll(step, live);
            const bool quit = std::any_of(
                live.transitions.begin(), live.transitions.end(), [](const KeyTransition& t) {
                    return t.key == Keyboard::Q && t.action == KEY_PRESSED;
                });
            if ((live.close_requested || quit) && !m_stopped) {
                m_stopped = true;
                LM().writeLog("REPLAY: stopped by the viewer");
            }
        }
        const std::vector<ReplayInput>& inputs = m_p_playback->replay().inputs;
        const int64_t step_start = m_p_playback->predictedStart();
        while (m_next < inputs.size() && inputs[m_next].step <= step) {
            addReplayInput(inputs[m_next++], step_start, batch);
        }
        // The lines the recorded run's input wrote to the log, written again where they were.
        const std::vector<ReplayLogLine>& lines = m_p_playback->replay().log_lines;
        while (m_next_line < lines.size() && lines[m_next_line].step <= step) {
            batch.log_lines.push_back(lines[m_next_line++].text);
        }
        batch.close_requested = batch.close_requested || m_stopped;
    }

private:
    std::unique_ptr<InputSource> m_p_live;
    std::shared_ptr<Playback> m_p_playback;
    std::size_t m_next = 0;
    std::size_t m_next_line = 0;
    bool m_stopped = false;
};

/// A simulated stream that reports the recorded statuses, offsets and length. Its status follows
/// its commands, except where the recording says the stream reported otherwise: that is where
/// the recorded device stream ended a song, on the device's own time.
class PlaybackMusic final : public ReplayMusicStream {
public:
    PlaybackMusic(std::unique_ptr<MusicStream> inner, const std::shared_ptr<Playback>& playback)
        : ReplayMusicStream(std::move(inner)) {
        const int id = playback->newMusicId();
        const std::vector<ReplayMusic>& musics = playback->replay().musics;
        if (static_cast<std::size_t>(id) < musics.size()) {
            m_p_recorded = &musics[static_cast<std::size_t>(id)];
        }
    }

    bool open(const std::string& path, std::string& error) override {
        if (!ReplayMusicStream::open(path, error)) {
            return false;
        }
        if (m_p_recorded != nullptr && !m_p_recorded->opened) {
            error = "the recorded run could not open it";
            return false;
        }
        return true;
    }

    [[nodiscard]] StreamStatus status() const override {
        const Query query = nextStatusQuery();
        if (m_p_recorded != nullptr) {
            const std::vector<ReplayStatusChange>& changes = m_p_recorded->changes;
            while (m_next_change < changes.size() &&
                   (changes[m_next_change].step < query.step ||
                    (changes[m_next_change].step == query.step &&
                     changes[m_next_change].query <= query.index))) {
                model().status = changes[m_next_change++].status;
            }
        }
        return model().status;
    }

    [[nodiscard]] int64_t duration() const override {
        if (m_p_recorded != nullptr && m_p_recorded->opened) {
            return m_p_recorded->length;
        }
        return inner().duration();
    }

    [[nodiscard]] int64_t position() const override {
        const Query query = nextOffsetQuery();
        if (m_p_recorded != nullptr) {
            const auto it = m_p_recorded->offsets.find(query.step);
            const auto index = static_cast<std::size_t>(query.index);
            if (it != m_p_recorded->offsets.end() && index < it->second.size()) {
                return it->second[index];
            }
        }
        return inner().position();
    }

private:
    const ReplayMusic* m_p_recorded = nullptr;  // null: the recording has no such stream
    mutable std::size_t m_next_change = 0;
};

class ReplayPlayer final : public ReplaySession {
public:
    explicit ReplayPlayer(std::shared_ptr<Playback> playback)
        : m_p_playback(std::move(playback)),
          m_p_music_clock(std::make_unique<PlaybackMusicClock>(m_p_playback)) {}

    void wrapTime(Platform& platform) override {
        platform.time = std::make_unique<PlaybackClock>(std::move(platform.time), m_p_playback);
        platform.music_clock = m_p_music_clock.get();
    }
    void wrapDevices(Platform& platform) override {
        platform.input = std::make_unique<PlaybackInput>(std::move(platform.input), m_p_playback);
        platform.music = [make = std::move(platform.music), playback = m_p_playback] {
            return std::make_unique<PlaybackMusic>(make(), playback);
        };
    }
    void startUpDone(int64_t /*seed*/) override { m_p_playback->startUpDone(); }
    [[nodiscard]] bool endsAfter(int step) const override {
        return step + 1 >= m_p_playback->replay().steps;
    }
    void finish(int /*steps*/) override { m_p_playback->finish(); }

private:
    std::shared_ptr<Playback> m_p_playback;
    std::unique_ptr<TimeSource> m_p_music_clock;  ///< outlives the streams: the run ends first
};

}  // namespace

std::unique_ptr<ReplaySession> makeReplayPlayer(std::string path, Replay replay) {
    return std::make_unique<ReplayPlayer>(
        std::make_shared<Playback>(std::move(path), std::move(replay)));
}

}  // namespace df
