#pragma once

#include <cstdint>

namespace df {

struct Platform;

/// A replay being recorded or played for the length of one run: a wrapper of the run's platform.
/// The game manager owns it, lets it wrap the platform's clock, input and music before handing
/// them to the managers, and calls it at the end of start-up, once per step and at shut-down.
/// What it wraps may outlive it.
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
    /// The engine has started with seed in force; the game's clock readings begin.
    virtual void startUpDone(int64_t seed) = 0;
    /// Whether the run must end after step (a replay stops where its recording stopped).
    [[nodiscard]] virtual bool endsAfter(int step) const = 0;
    /// The engine is shutting down after steps steps: the game's readings end.
    virtual void finish(int steps) = 0;
};

}  // namespace df
