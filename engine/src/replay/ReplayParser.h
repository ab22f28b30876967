#pragma once

#include "replay/ReplayFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace df {

/// Reads a replay line by line. Every check returns the message of the first problem. The
/// header's lines are read in ReplayParser.cpp, the steps' lines in ReplayStepLines.cpp.
class ReplayParser {
public:
    explicit ReplayParser(Replay& out) : m_out(out) {}

    /// The problem with the line, or nothing.
    std::optional<std::string> line(std::string_view text);

    /// The problem with the file as a whole, once every line has been read.
    std::optional<std::string> finish();
    void setLine(int n) { m_line = n; }

private:
    std::optional<std::string> versionLine(std::string_view rest);

    /// A header line: one of the six keys (rand and audio_offset optional), each given once.
    std::optional<std::string> headerLine(std::string_view rest);

    /// "frame_time N": milliseconds per step.
    std::optional<std::string> frameTimeValue(std::string_view rest);

    /// "window_chars H V": the world's size in characters.
    std::optional<std::string> windowCharsValue(std::string_view rest);

    /// "seed S": what the run gave srand; never 0 or -1, which mean something else there.
    std::optional<std::string> seedValue(std::string_view rest);

    /// "audio_offset N": the milliseconds the music was moved against the beat grid.
    std::optional<std::string> audioOffsetValue(std::string_view rest);

    /// "rand V1 V2 ...": the recording system's first rand() values after srand(1).
    std::optional<std::string> randValue(std::string_view rest);
    std::optional<std::string> startValue(std::string_view rest);
    [[nodiscard]] std::optional<std::string> missingHeaderField() const;
    std::optional<std::string> stepLine(std::string_view text, std::string_view rest);

    /// "N at D": the stamp of the key line just before, in the same step.
    std::optional<std::string> stampLine(int step, std::string_view rest);

    /// Key and close lines are input-script lines, read by the input script's own parser.
    std::optional<std::string> inputLine(std::string_view text, int step);

    /// "N log TEXT": a line the input wrote to the log, escaped as replayInputLine writes it.
    std::optional<std::string> logLine(int step, std::string_view rest);

    /// "N clock D1 D2 ...": the step's readings as differences, in order; they never go back.
    std::optional<std::string> clockLine(int step, std::string_view rest);

    /// "music I open L", "music I failed", "music I offset P" or "music I <status> Q".
    std::optional<std::string> musicLine(int step, std::string_view rest);

    /// Stream n was made, and opened (with its length next) or not.
    std::optional<std::string> musicOpened(std::size_t n, bool opened, std::string_view rest);

    /// A playing offset the game read in step.
    static std::optional<std::string> musicOffset(int step, ReplayMusic& music,
                                                  std::string_view rest);

    /// Stream n reported status at a query of step; queries of a step come in order.
    std::optional<std::string> musicStatus(int step, std::size_t n, StreamStatus status,
                                           std::string_view rest);
    static std::optional<std::string> noMore(std::string_view rest);
    Replay& m_out;
    int m_line = 0;
    bool m_have_version = false;
    bool m_have_frame_time = false;
    bool m_have_size = false;
    bool m_have_seed = false;
    bool m_have_start = false;
    bool m_have_rand = false;
    bool m_have_audio_offset = false;
    bool m_in_steps = false;
    bool m_ended = false;
    int m_last_step = 0;
    int m_last_step_line = 0;  // where m_last_step was read
    int64_t m_next_clock = 0;  // the step whose clock line comes next
    int64_t m_predicted = 0;   // the predicted first reading of that step
    int64_t m_last_reading = 0;
    int m_stamp_target = 0;  // the line of the last key line, which an at line may follow
};

}  // namespace df
