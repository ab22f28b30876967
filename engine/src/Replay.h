#pragma once

#include "df/Configuration.h"

#include <cstdint>
#include <memory>
#include <string>

namespace df {

class InputSource;
class MusicStream;
class TimeSource;
struct InputBatch;

/// A replay being recorded or played for the length of one run. The game manager owns it and
/// calls it at start-up, once per step and at shut-down; the input and resource managers ask it
/// to wrap their input source and music streams. What it wraps may outlive it.
///
/// Clock readings count as the game's from the end of the engine's start-up to the start of its
/// shut-down, on the thread that started the engine, outside the music streams' own workings:
/// those are what a replay returns, one by one. The engine's own start-up and shut-down lines,
/// and lines other threads write, may differ between a run and its replay.
class ReplaySession {
public:
    virtual ~ReplaySession() = default;

    /// The clock for the run: the given one, recorded; or, playing, the recorded readings.
    [[nodiscard]] virtual std::unique_ptr<TimeSource> wrapTime(
        std::unique_ptr<TimeSource> time) = 0;
    /// The input source for the run: the given one; or, playing, the recorded input.
    [[nodiscard]] virtual std::unique_ptr<InputSource> wrapInput(
        std::unique_ptr<InputSource> input) = 0;
    /// A music stream about to be opened: recorded, or made to report what was recorded.
    [[nodiscard]] virtual std::unique_ptr<MusicStream> wrapMusic(
        std::unique_ptr<MusicStream> stream) = 0;
    /// The input the input manager is about to apply in step (source and pushed events merged).
    virtual void onInput(int step, const InputBatch& batch) = 0;
    /// The engine has started with seed in force; the game's clock readings begin.
    virtual void startUpDone(int64_t seed) = 0;
    /// Whether the run must end after step (a replay stops where its recording stopped).
    [[nodiscard]] virtual bool endsAfter(int step) const = 0;
    /// The engine is shutting down after steps steps: the game's readings end.
    virtual void finish(int steps) = 0;
};

/// Starts recording (replay_record) or playing (replay_play) for a run with these settings, or
/// returns null when neither is set. Playing changes config: the recorded seed, no input script,
/// and headless, the virtual clock and simulated audio (in a window they stay as configured, so
/// the run is watched at its pace with its music). On failure returns null with error set, naming
/// the file and the line where one applies ("replay.txt:3: ...").
[[nodiscard]] std::unique_ptr<ReplaySession> openReplay(Configuration& config, std::string& error);

}  // namespace df
