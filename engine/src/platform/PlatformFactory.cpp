#include "df/Configuration.h"
#include "df/LogManager.h"
#include "platform/Backends.h"
#include "platform/Controls.h"
#include "platform/JoystickApi.h"
#include "platform/MusicStream.h"
#include "platform/Platform.h"
#include "platform/SoundLibraryEnvironment.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace df {

// The only place that turns the configuration's display, input, clock and audio settings into
// backends.

void makeClock(const Configuration& config, Platform& platform) {
    platform.time = config.clock == Configuration::ClockMode::VIRTUAL ? makeVirtualTimeSource()
                                                                      : makeRealTimeSource();
    platform.music_clock = platform.time.get();
}

namespace {

bool makeDisplayAndInput(const Configuration& config, Platform& platform) {
    // The font is checked in every mode, so a run that works headless also works in a window.
    std::string error;
    if (!sfmlFontUsable(config.font_file, error)) {
        LM().writeLog("DISPLAY: cannot load the font '%s': %s", config.font_file.c_str(),
                      error.c_str());
        return false;
    }
    if (config.display == Configuration::Display::WINDOW) {
        if (!makeSfmlWindow(config, platform, error)) {
            LM().writeLog("DISPLAY: %s", error.c_str());
            return false;
        }
        if (!config.input_script.empty()) {
            LM().writeLog("INPUT: input_script is read only by the headless display; ignored");
        }
        return true;
    }
    platform.display = makeHeadlessDisplay(config.window_horizontal_chars,
                                           config.window_vertical_chars, config.frame_dump, error);
    if (!platform.display) {
        LM().writeLog("DISPLAY: %s", error.c_str());
        return false;
    }
    platform.input = makeScriptedInput(config.input_script, error);
    if (!platform.input) {
        LM().writeLog("INPUT: %s", error.c_str());
        return false;
    }
    // The engine's keys are its own headless too: with no window to switch, a scripted F11 only
    // disappears, so it cannot take a step's first key event from the game.
    platform.input = makeEngineKeys(std::move(platform.input), {});
    return true;
}

/// The audio offset in force, in milliseconds: the setting, or for auto the latency the device
/// measured when it started, to the nearest millisecond within the setting's range.
int audioOffsetInForce(const Configuration& config, const AudioDeviceWatch* p_watch) {
    if (config.audio_offset != Configuration::AUDIO_OFFSET_AUTO) {
        return config.audio_offset;
    }
    const std::optional<double> latency =
        p_watch != nullptr ? p_watch->startLatencyMs() : std::nullopt;
    if (!latency) {
        LM().writeLog("AUDIO: audio_offset auto: no output latency was measured (%s); using 0 ms",
                      p_watch != nullptr ? "the device does not report it" : "simulated audio");
        return 0;
    }
    const int ms = std::clamp(static_cast<int>(std::lround(*latency)),
                              -Configuration::MAX_AUDIO_OFFSET, Configuration::MAX_AUDIO_OFFSET);
    LM().writeLog("AUDIO: audio_offset auto: %d ms, the device's output latency", ms);
    return ms;
}

}  // namespace

bool makeDevices(const Configuration& config, Platform& platform) {
    if (!makeDisplayAndInput(config, platform)) {
        return false;
    }
    if (config.display == Configuration::Display::WINDOW) {
        platform.input = makePadPolling(std::move(platform.input), makeSfmlJoystickApi());
    }
    // Bindings sit below everything that reads keys: a replay records the keys they produce.
    // A replay being played holds those keys already, and its viewer's controls (Q, closing the
    // window) are the physical keys themselves, so there the bindings and pads stay out.
    if (config.replay_play.empty()) {
        platform.input = makeControlsInput(std::move(platform.input), config);
    }
    platform.simulated_audio = config.audio == Configuration::Audio::SIMULATED;
    if (!platform.simulated_audio) {
        prepareSoundLibraryEnvironment();
    }
    if (!platform.simulated_audio && !audioDeviceAvailable()) {
        LM().writeLog("AUDIO: no audio device could be opened; music is simulated (silent)");
        platform.simulated_audio = true;
    }
    MusicFactory make_stream = makeSfmlMusicStream;
    // The device is watched from its start to the end of the run: the watch lives as long as
    // the factory, which the resource manager keeps until it shuts down.
    std::shared_ptr<AudioDeviceWatch> p_watch;
    if (platform.simulated_audio) {
        make_stream = [clock = platform.music_clock] { return makeSimulatedMusicStream(*clock); };
    } else {
        p_watch = watchSfmlAudioDevice();
    }
    platform.audio_offset_ms = audioOffsetInForce(config, p_watch.get());
    const auto volume = static_cast<float>(config.music_volume);
    const int64_t start_offset_us = static_cast<int64_t>(platform.audio_offset_ms) * 1000;
    platform.music = [make_stream = std::move(make_stream), volume, start_offset_us,
                      p_watch = std::move(p_watch)] {
        std::unique_ptr<MusicStream> stream = make_stream();
        stream->setVolume(volume);
        stream->setStartOffset(start_offset_us);
        return stream;
    };
    return true;
}

void routePlatformErrorsToLog() { routeSfmlErrorsToLog(); }

void restorePlatformErrors() { restoreSfmlErrors(); }

}  // namespace df
