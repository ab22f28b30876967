#pragma once

#include "df/Configuration.h"

#include <cstdint>
#include <memory>
#include <string>

namespace df {

struct InputBatch;
struct Platform;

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

    /// The platform's clock, before the run starts: recorded; or, playing, replaced by the
    /// recorded readings.
    virtual void wrapTime(Platform& platform) = 0;
    /// The platform's input and music: the music recorded, or made to report what was recorded;
    /// playing, the input replaced by the recorded input.
    virtual void wrapDevices(Platform& platform) = 0;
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
/// returns null when neither is set. Playing changes config: headless display, simulated audio,
/// the recorded seed, no input script. On failure returns null with error set, naming the file and
/// the line where one applies ("replay.txt:3: ...").
[[nodiscard]] std::unique_ptr<ReplaySession> openReplay(Configuration& config, std::string& error);

}  // namespace df
