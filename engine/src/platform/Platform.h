#pragma once

#include "platform/DisplayBackend.h"
#include "platform/InputSource.h"
#include "platform/MusicStream.h"
#include "platform/TimeSource.h"

#include <functional>
#include <memory>

namespace sf {
class RenderWindow;
}

namespace df {

struct Configuration;
class InputPump;

/// Makes one music stream per track loaded.
using MusicFactory = std::function<std::unique_ptr<MusicStream>()>;

/// What a run runs on: its clock, display, input and music, as the configuration chose them. The
/// game manager hands each piece to its manager; a replay may wrap them first.
struct Platform {
    /// The run's clock; a replay wraps it.
    std::unique_ptr<TimeSource> time;
    /// The clock the simulated music streams follow: the run's own, unwrapped, so that their
    /// workings are no readings a replay records.
    TimeSource* music_clock = nullptr;
    std::unique_ptr<DisplayBackend> display;
    /// The display's window, for the game (DisplayManager::getWindow); null headless.
    sf::RenderWindow* window = nullptr;
    std::unique_ptr<InputSource> input;
    /// What reads the window's input while the clock sleeps, or null (headless); part of input.
    InputPump* input_pump = nullptr;
    MusicFactory music;
    /// Whether the music streams only simulate playing (headless, or no audio device).
    bool simulated_audio = true;
    /// The audio offset in force, in milliseconds: the setting, or for auto the device's
    /// measured output latency. Every stream the music factory makes starts by it.
    int audio_offset_ms = 0;
};

/// The run's clock from config.clock, into platform's time and music_clock. Made before the rest,
/// so that the log counts from it.
void makeClock(const Configuration& config, Platform& platform);

/// Makes the display, input and music factory of platform from config.display, config.input_script
/// and config.audio. Every problem is one log line; returns false when the run cannot start (no
/// usable font, no display, an unreadable input script). Without an audio device the music is
/// simulated, with a log line.
bool makeDevices(const Configuration& config, Platform& platform);

/// Sends what the platform's libraries report into the engine log, from now on. Idempotent.
void routePlatformErrorsToLog();
/// Puts the libraries' error output back as it was.
void restorePlatformErrors();

}  // namespace df
