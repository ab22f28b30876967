#pragma once

#include "Diagnostic.h"
#include "InputScript.h"
#include "df/Keyboard.h"
#include "platform/MusicStream.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace df {

/// The first word of a replay file; the format's version follows it on the same line.
inline constexpr std::string_view REPLAY_MAGIC = "df-replay";
/// The replay format this engine writes and reads.
inline constexpr int REPLAY_VERSION = 1;
/// Largest replay file read, in bytes.
/// The largest audio offset a replay holds, either way, in milliseconds.
inline constexpr int MAX_AUDIO_OFFSET_MS = 500;
inline constexpr std::size_t MAX_REPLAY_BYTES = std::size_t{256} * 1024U * 1024U;

/// One input line of a replay: an input-script line, or the focus lost (the window's keys were
/// forgotten before the step's transitions).
struct ReplayInput {
    /// The first three as in ScriptedEvent::Kind.
    enum class Kind { PRESS, RELEASE, CLOSE, FOCUS_LOST };
    int step = 0;
    Kind kind = Kind::PRESS;
    Keyboard::Key key = Keyboard::UNDEFINED_KEY;  ///< UNDEFINED_KEY for CLOSE and FOCUS_LOST
    /// PRESS and RELEASE: whether an "at" line gave the time the engine read it, and that time as
    /// microseconds from the step's predicted start (nextPredictedStart).
    bool stamped = false;
    int64_t stamp_offset = 0;
};

/// Adds what input does to its step's batch; a key's stamp is step_start plus its offset (none:
/// step_start itself, a whole step).
void addReplayInput(const ReplayInput& input, int64_t step_start, InputBatch& batch);

/// A line the input wrote to the log in its step (a pad's connection): the pads themselves are
/// not recorded, only the keys they drove, so a replay repeats their lines from here.
struct ReplayLogLine {
    int step = 0;
    std::string text;
};

/// A status a music stream reported that its own commands did not imply, such as a song's end.
struct ReplayStatusChange {
    int step = 0;   ///< the step of the query
    int query = 0;  ///< 0-based index of the stream's status query within the step
    StreamStatus status = StreamStatus::STOPPED;  ///< what the query returned
};

/// What a replay holds about one music stream; streams are numbered in the order they were made.
struct ReplayMusic {
    bool opened = false;                          ///< false: the recorded run failed to open it
    int64_t length = 0;                           ///< microseconds, as the recorded stream said
    std::vector<ReplayStatusChange> changes;      ///< in the order they were seen
    std::map<int, std::vector<int64_t>> offsets;  ///< per step, the playing offsets read, in order
};

/// A parsed replay file.
struct Replay {
    int frame_time = 0;  ///< milliseconds per step
    int chars_h = 0;     ///< the world's width in characters
    int chars_v = 0;     ///< the world's height in characters
    int64_t seed = 0;    ///< the seed given to srand
    int64_t start = 0;   ///< the clock's first reading, microseconds
    /// The recording system's first rand() values after srand(1) (optional line; empty when the
    /// file has none, as files written before it was added).
    std::vector<int64_t> rand_values;
    int rand_line = 0;  ///< where rand was given, for messages
    /// The audio offset in force while recording, milliseconds (optional line; 0 without it).
    int audio_offset = 0;
    int frame_time_line = 0;  ///< where frame_time was given, for messages
    int size_line = 0;        ///< where window_chars was given, for messages
    /// Per step, every clock reading of that step, absolute and in order; never empty. A step
    /// that is not listed reads its predicted time throughout (see nextPredictedStart).
    std::map<int, std::vector<int64_t>> clock;
    std::vector<ReplayInput> inputs;  ///< in step order
    /// Whether the file has "at" lines; files written before they existed have none, and their
    /// keys count as read at their step's start.
    bool has_stamps = false;
    std::vector<ReplayLogLine> log_lines;  ///< in step order
    std::vector<ReplayMusic> musics;       ///< by stream number
    int steps = 0;            ///< steps to play: the recorded end, or one past the last clock line
    bool finished = false;    ///< the file has its end line (the recorded run shut down)
    int last_clock_line = 0;  ///< the line of the last clock line; 0 when there is none
};

/// The clock's predicted first reading of the step after one whose first reading was first (the
/// predicted one when the step read nothing): one frame later. Readings are written as
/// differences from this, so a virtual clock's steps carry no numbers at all.
[[nodiscard]] inline int64_t nextPredictedStart(int64_t first, int frame_time) {
    return first + static_cast<int64_t>(frame_time) * 1000;
}

/// Parses replay text. Returns false with the first problem (its line, from 1) and replay
/// untouched.
bool parseReplay(std::string_view text, Replay& replay, Diagnostic& error);

// Writing: each function returns one whole line, newline included.

/// The header: the version line, a comment, frame_time, window_chars, seed and start.
[[nodiscard]] std::string replayHeader(int frame_time, int chars_h, int chars_v, int64_t seed,
                                       int64_t start);
/// "rand v1 v2 ...": the recording system's first rand() values after srand(1); optional, after
/// the header.
[[nodiscard]] std::string replayRandLine(const std::vector<int64_t>& values);
/// "audio_offset N": the audio offset in force, in milliseconds; optional, after the header,
/// written only when it is not 0.
[[nodiscard]] std::string replayAudioOffsetLine(int milliseconds);
/// "<step> clock d1 d2 ...": the first reading as a difference from predicted, each further one
/// from the one before, trailing zeros left out (a reading past the listed ones repeats the last).
[[nodiscard]] std::string replayClockLine(int step, int64_t predicted,
                                          const std::vector<int64_t>& readings);
/// An input-script line ("<step> press <key>", "<step> release <key>", "<step> close") or
/// "<step> focus-lost".
[[nodiscard]] std::string replayInputLine(const ReplayInput& input);
/// "<step> at <offset>": when the engine read the key of the line before, in microseconds from
/// the step's predicted start (negative: read while the step before waited).
[[nodiscard]] std::string replayStampLine(int step, int64_t offset);
/// "<step> log <text>", with '\\', '#' and control characters of the text written as \\ and
/// \xNN, so that nothing in it ends the line or starts a comment.
[[nodiscard]] std::string replayLogLine(const ReplayLogLine& line);
/// "<step> music <id> open <length>", or "<step> music <id> failed" when opened is false.
[[nodiscard]] std::string replayMusicOpenLine(int step, int id, bool opened, int64_t length);
/// "<step> music <id> <playing|paused|stopped> <query>".
[[nodiscard]] std::string replayMusicStatusLine(int id, const ReplayStatusChange& change);
/// "<step> music <id> offset <microseconds>".
[[nodiscard]] std::string replayMusicOffsetLine(int step, int id, int64_t offset);
/// "<steps> end": the run shut down after that many steps.
[[nodiscard]] std::string replayEndLine(int steps);

}  // namespace df
