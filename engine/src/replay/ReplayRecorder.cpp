#include "replay/ReplayRecorder.h"

#include "EngineClock.h"
#include "RandFingerprint.h"
#include "RunOutcome.h"
#include "df/LogManager.h"
#include "platform/InputSource.h"
#include "platform/MusicStream.h"
#include "platform/OsFiles.h"
#include "platform/OutputOpen.h"
#include "platform/Platform.h"
#include "platform/TimeSource.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayMusicStream.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace df {

namespace {

/// A file written with one system call per line, so that a crash never leaves half a line.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile() { close(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    OutputFile(OutputFile&& other) noexcept
        : m_fd(std::exchange(other.m_fd, -1)), m_whole(std::exchange(other.m_whole, 0)) {}
    OutputFile& operator=(OutputFile&&) = delete;

    /// Creates or empties path, unless another run is recording into it. Returns false with
    /// the reason in error.
    bool open(const std::string& path, std::string& error) {
        const OpenedOutput opened = openOutput(path, WhenHeld::REFUSE);
        m_fd = opened.fd;
        if (m_fd < 0) {
            error = opened.error;
            return false;
        }
        return true;
    }

    /// Writes all of text, or nothing: when the disk fills up part way, the part written is cut
    /// off again, so that the file ends with the last whole text written. Returns false with the
    /// reason in error.
    bool write(const std::string& text, std::string& error) {
        std::size_t done = 0;
        while (done < text.size()) {
            // Windows' write takes an unsigned int count; a line is far shorter anyway.
            const auto count =
                static_cast<unsigned int>(std::min<std::size_t>(text.size() - done, 1U << 30U));
            const auto n = ::write(m_fd, text.data() + done, count);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                error = std::strerror(errno);
                cutBackToWholeText();
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        m_whole += static_cast<std::int64_t>(done);
        return true;
    }

    void close() {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }

private:
    /// Removes what a failed write left after the last whole text. On a pipe or a device there is
    /// nothing to cut, and the call fails harmlessly.
    // NOLINTNEXTLINE(readability-make-member-function-const): it changes the file
    void cutBackToWholeText() { truncateOutputFile(m_fd, m_whole); }

    int m_fd = -1;
    std::int64_t m_whole = 0;  ///< bytes of whole texts written
};

/// What the recorder's wrappers share: the file, and the clock readings of the step under way.
class Recording {
public:
    Recording(OutputFile file, const Configuration& config)
        : m_file(std::move(file)),
          m_path(config.replay_record),
          m_frame_time(config.frame_time),
          m_chars_h(config.window_horizontal_chars),
          m_chars_v(config.window_vertical_chars) {}

    /// Every reading of the run's clock passes through here and is returned unchanged (the
    /// engine clock lets only the run's thread read it).
    int64_t reading(int64_t value) {
        if (!m_have_start) {
            // The engine's first reading is its start-up time, which the log counts from.
            m_start = value;
            m_have_start = true;
        } else if (m_active) {
            m_readings.push_back(value);
        }
        return value;
    }

    void endStep() {
        if (!m_active) {
            return;
        }
        const std::vector<int64_t> readings = std::move(m_readings);
        m_readings.clear();
        write(replayClockLine(m_step, m_predicted, readings));
        m_predicted =
            nextPredictedStart(readings.empty() ? m_predicted : readings.front(), m_frame_time);
        ++m_step;
    }

    void startUpDone(int64_t seed) {
        LM().writeLog("REPLAY: recording to %s", m_path.c_str());
        m_active = true;
        m_step = 0;
        m_predicted = m_start;
        write(replayHeader(m_frame_time, m_chars_h, m_chars_v, seed, m_start) +
              replayRandLine(randFingerprint()) +
              (m_audio_offset_ms != 0 ? replayAudioOffsetLine(m_audio_offset_ms) : ""));
    }

    /// The audio offset in force, known once the devices are made (auto needs the device).
    void setAudioOffset(int milliseconds) { m_audio_offset_ms = milliseconds; }

    void input(int step, const InputBatch& batch) {
        if (!m_active) {
            return;
        }
        // One write for the step's input, in the order the input manager applies it.
        std::string lines;
        for (const std::string& text : batch.log_lines) {
            lines += replayLogLine({step, text});
        }
        if (batch.focus_lost) {
            lines +=
                replayInputLine({step, ReplayInput::Kind::FOCUS_LOST, Keyboard::UNDEFINED_KEY});
        }
        for (const KeyTransition& t : batch.transitions) {
            if (t.key < 0 || t.key >= Keyboard::KEY_COUNT) {
                continue;  // the input manager ignores these too
            }
            const auto kind =
                t.action == KEY_PRESSED ? ReplayInput::Kind::PRESS : ReplayInput::Kind::RELEASE;
            lines += replayInputLine({step, kind, t.key});
            if (t.stamp != NO_STAMP) {
                lines += replayStampLine(step, t.stamp - m_predicted);
            }
        }
        if (batch.close_requested) {
            lines += replayInputLine({step, ReplayInput::Kind::CLOSE, Keyboard::UNDEFINED_KEY});
        }
        if (!lines.empty()) {
            write(lines);
        }
    }

    void finish(int steps) {
        if (!m_active) {
            return;
        }
        write(replayClockLine(m_step, m_predicted, m_readings) + replayEndLine(steps));
        m_active = false;
        m_file.close();
    }

    /// Writes text when recording; a failed write stops the recording, with one log line.
    void write(const std::string& text) {
        if (!m_active) {
            return;
        }
        std::string error;
        if (!m_file.write(text, error)) {
            m_active = false;
            m_file.close();
            noteOutputIncomplete();
            LM().writeLog("REPLAY: cannot write %s: %s; the recording stops here", m_path.c_str(),
                          error.c_str());
        }
    }

    [[nodiscard]] int newMusicId() { return m_next_music_id++; }

private:
    OutputFile m_file;
    std::string m_path;
    int m_frame_time;
    int m_chars_h;
    int m_chars_v;
    int m_audio_offset_ms = 0;
    bool m_have_start = false;
    int64_t m_start = 0;
    bool m_active = false;  // from the end of start-up to the start of shut-down
    int m_step = 0;
    int64_t m_predicted = 0;
    std::vector<int64_t> m_readings;
    int m_next_music_id = 0;
};

/// The run's clock, with every reading recorded.
class RecordingClock final : public TimeSource {
public:
    RecordingClock(std::unique_ptr<TimeSource> inner, std::shared_ptr<Recording> recording)
        : m_p_inner(std::move(inner)), m_p_recording(std::move(recording)) {}

    int64_t now() override { return m_p_recording->reading(m_p_inner->now()); }
    void beginStep() override { m_p_inner->beginStep(); }
    void endStep(int64_t frame_us) override {
        // Written before the pacing sleep, which absorbs the time it takes.
        m_p_recording->endStep();
        m_p_inner->endStep(frame_us);
    }
    bool setFramePresenter(FramePresenter* p_presenter) override {
        return m_p_inner->setFramePresenter(p_presenter);
    }
    [[nodiscard]] std::string summary() const override { return m_p_inner->summary(); }

private:
    std::unique_ptr<TimeSource> m_p_inner;
    std::shared_ptr<Recording> m_p_recording;
};

/// The input of each step, recorded as the input manager will apply it.
class RecordingInput final : public InputSource {
public:
    RecordingInput(std::unique_ptr<InputSource> inner, std::shared_ptr<Recording> recording)
        : m_p_inner(std::move(inner)), m_p_recording(std::move(recording)) {}

    void poll(int step, InputBatch& batch) override {
        m_p_inner->poll(step, batch);
        m_p_recording->input(step, batch);
    }

private:
    std::unique_ptr<InputSource> m_p_inner;
    std::shared_ptr<Recording> m_p_recording;
};

/// A music stream whose statuses are recorded where they differ from what its commands imply,
/// and whose playing offsets are recorded as read.
class RecordingMusic final : public ReplayMusicStream {
public:
    RecordingMusic(std::unique_ptr<MusicStream> inner, std::shared_ptr<Recording> recording)
        : ReplayMusicStream(std::move(inner)),
          m_p_recording(std::move(recording)),
          m_id(m_p_recording->newMusicId()) {}

    bool open(const std::string& path, std::string& error) override {
        const bool opened = ReplayMusicStream::open(path, error);
        const int64_t length = opened ? inner().duration() : 0;
        m_p_recording->write(replayMusicOpenLine(EngineClock::get().step(), m_id, opened, length));
        return opened;
    }

    [[nodiscard]] StreamStatus status() const override {
        const StreamStatus actual = inner().status();
        const Query query = nextStatusQuery();
        if (actual != model().status) {
            m_p_recording->write(replayMusicStatusLine(m_id, {query.step, query.index, actual}));
            model().status = actual;
        }
        return actual;
    }

    [[nodiscard]] int64_t position() const override {
        const int64_t offset = inner().position();
        m_p_recording->write(replayMusicOffsetLine(EngineClock::get().step(), m_id, offset));
        return offset;
    }

private:
    std::shared_ptr<Recording> m_p_recording;
    int m_id;
};

class ReplayRecorder final : public ReplaySession {
public:
    explicit ReplayRecorder(std::shared_ptr<Recording> recording)
        : m_p_recording(std::move(recording)) {}

    void wrapTime(Platform& platform) override {
        platform.time = std::make_unique<RecordingClock>(std::move(platform.time), m_p_recording);
    }
    void wrapDevices(Platform& platform) override {
        m_p_recording->setAudioOffset(platform.audio_offset_ms);
        platform.input = std::make_unique<RecordingInput>(std::move(platform.input), m_p_recording);
        platform.music = [make = std::move(platform.music), recording = m_p_recording] {
            return std::make_unique<RecordingMusic>(make(), recording);
        };
    }
    void startUpDone(int64_t seed) override { m_p_recording->startUpDone(seed); }
    [[nodiscard]] bool endsAfter(int /*step*/) const override { return false; }
    void finish(int steps) override { m_p_recording->finish(steps); }

private:
    std::shared_ptr<Recording> m_p_recording;
};

}  // namespace

std::unique_ptr<ReplaySession> makeReplayRecorder(const Configuration& config, std::string& error) {
    OutputFile file;
    std::string why;
    if (!file.open(config.replay_record, why)) {
        error = config.replay_record + ": cannot write the replay: " + why;
        return nullptr;
    }
    return std::make_unique<ReplayRecorder>(std::make_shared<Recording>(std::move(file), config));
}

}  // namespace df
