#pragma once

#include <memory>
#include <optional>
#include <string>

namespace df {

struct Configuration;
struct PacingClock;
struct Platform;
class DisplayBackend;
class InputSource;
class MusicStream;
class TimeSource;

// The implementations of the seams, made only by the platform factory (PlatformFactory.cpp).

// Headless.

/// The text grid of the view; writes each finished frame to dump_path when it is not empty.
/// Returns null with error set when the dump file cannot be opened.
std::unique_ptr<DisplayBackend> makeHeadlessDisplay(int chars_h, int chars_v,
                                                    const std::string& dump_path,
                                                    std::string& error);
/// Scripted input from script_path (empty: none). Returns null with error ("file:line: what")
/// when the script cannot be read.
std::unique_ptr<InputSource> makeScriptedInput(const std::string& script_path, std::string& error);
/// A stream whose status follows clock, which outlives it; the length comes from the WAV's data.
std::unique_ptr<MusicStream> makeSimulatedMusicStream(TimeSource& clock);

/// Steady clock with absolute-deadline pacing.
std::unique_ptr<TimeSource> makeRealTimeSource();
/// The same pacing on clock (tests give a fake one).
std::unique_ptr<TimeSource> makeRealTimeSource(PacingClock clock);
/// Exactly frame_time per step.
std::unique_ptr<TimeSource> makeVirtualTimeSource();

// SFML.

/// Whether SFML can load font_path as a font; if not, error says why.
bool sfmlFontUsable(const std::string& font_path, std::string& error);
/// Opens the window and its input as one pair, into platform's display, window and input.
/// Returns false with error set when no window can be opened (no display, or the font cannot be
/// used).
bool makeSfmlWindow(const Configuration& config, Platform& platform, std::string& error);
/// A streamed sf::Music.
std::unique_ptr<MusicStream> makeSfmlMusicStream();
/// Keeps the device audio open while it lives and logs its output latency: one line when made,
/// and one more at the end when the latency changed during the run.
class AudioDeviceWatch {
public:
    virtual ~AudioDeviceWatch() = default;
    /// The latency measured when the device started, in milliseconds, when it could be measured.
    [[nodiscard]] virtual std::optional<double> startLatencyMs() const = 0;
};
/// Opens SFML's audio device (the one its streams play on) and starts watching it.
std::shared_ptr<AudioDeviceWatch> watchSfmlAudioDevice();
/// Whether an audio device can be opened (OpenAL's device query).
bool audioDeviceAvailable();
/// Sends everything SFML writes to sf::err() into the engine log, line by line. Idempotent.
void routeSfmlErrorsToLog();
/// Puts sf::err() back as it was.
void restoreSfmlErrors();

}  // namespace df
