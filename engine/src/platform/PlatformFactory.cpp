#include "df/Configuration.h"
#include "df/LogManager.h"
#include "platform/Backends.h"
#include "platform/Controls.h"
#include "platform/JoystickApi.h"
#include "platform/MusicStream.h"
#include "platform/Platform.h"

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
    if (!platform.simulated_audio && !audioDeviceAvailable()) {
        LM().writeLog("AUDIO: no audio device could be opened; music is simulated (silent)");
        platform.simulated_audio = true;
    }
    MusicFactory make_stream = makeSfmlMusicStream;
    if (platform.simulated_audio) {
        make_stream = [clock = platform.music_clock] { return makeSimulatedMusicStream(*clock); };
    }
    const auto volume = static_cast<float>(config.music_volume);
    platform.music = [make_stream = std::move(make_stream), volume] {
        std::unique_ptr<MusicStream> stream = make_stream();
        stream->setVolume(volume);
        return stream;
    };
    return true;
}

void routePlatformErrorsToLog() { routeSfmlErrorsToLog(); }

void restorePlatformErrors() { restoreSfmlErrors(); }

}  // namespace df
