#pragma once

#include "df/Keyboard.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace df {

/// An axis of a gamepad or dance pad: the sticks X Y Z R U V and the D-pad (point-of-view hat)
/// POVX POVY. Positions run from -100 to 100.
enum class PadAxis { X, Y, Z, R, U, V, POVX, POVY };

/// One control of a pad that can drive an engine key: a button, or one half of an axis.
struct PadControl {
    bool is_axis = false;
    int button = 0;             ///< buttons: SFML's number for it, from 0
    PadAxis axis = PadAxis::X;  ///< axes
    bool positive = true;       ///< axes: the half beyond +50 (true) or below -50 (false)
    bool operator==(const PadControl&) const = default;
};

/// The physical keys that produce one engine key (a bind_<Key> line).
struct KeyBinding {
    Keyboard::Key key = Keyboard::UNDEFINED_KEY;
    std::vector<Keyboard::Key> physical;  ///< never empty, no key twice
};

/// The pad controls that drive one engine key (a pad_<Key> line).
struct PadBinding {
    Keyboard::Key key = Keyboard::UNDEFINED_KEY;
    std::vector<PadControl> controls;  ///< never empty, no control twice
};

/// The engine's settings, read from "df-config.txt" (or the file named by DF_CONFIG).
/// Each field starts at its default.
struct Configuration {
    enum class Display { WINDOW, HEADLESS };
    enum class ClockMode { REAL, VIRTUAL };
    enum class Audio { DEVICE, SIMULATED };
    /// What a window draws for a frame: only where it differs from the one on screen, where the
    /// driver can show part of a frame (CHANGED), or always the whole frame (FULL).
    enum class FrameRedraw { CHANGED, FULL };
    /// The game loop's scheduling on the real clock: as high as the system grants (RAISED), or
    /// left as the process was started (NORMAL).
    enum class LoopPriority { RAISED, NORMAL };

    int window_horizontal_pixels = 1024;
    int window_vertical_pixels = 768;
    int window_horizontal_chars = 80;
    int window_vertical_chars = 24;
    std::string window_title = "df";
    int frame_time = 33;      ///< milliseconds per step
    int64_t random_seed = 0;  ///< 0: the time; -1: leave the seed alone; other: that seed
    std::string log_file = "df.log";
    std::string font_file = "df-font.ttf";
    Display display = Display::WINDOW;
    ClockMode clock = ClockMode::REAL;
    Audio audio = Audio::DEVICE;
    std::string input_script;   ///< empty: none
    std::string frame_dump;     ///< empty: none
    int max_steps = 0;          ///< > 0: game over at the end of that step
    std::string replay_record;  ///< empty: none
    std::string replay_play;    ///< empty: none
    bool fullscreen = false;    ///< the window covers the current monitor's desktop
    int music_volume = 100;     ///< 0 to 100, for every music stream
    /// bind_<Key> lines; a physical key named in none of them produces itself.
    std::vector<KeyBinding> key_bindings;
    /// pad_<Key> lines, over the defaults (D-pad and left stick drive the arrows).
    std::vector<PadBinding> pad_bindings;
    bool pad_log = false;  ///< log each pad button the first time it is pressed
    /// Frames a second a window shows: RENDER_RATE_DISPLAY follows the display's refresh rate,
    /// RENDER_RATE_STEP shows one frame per step, any other value that many frames a second.
    int render_rate = RENDER_RATE_DISPLAY;
    FrameRedraw frame_redraw = FrameRedraw::CHANGED;
    LoopPriority loop_priority = LoopPriority::RAISED;
    /// For the game: log and show how early or late each hit was. The engine only reads it.
    bool show_timing = false;
    /// Milliseconds the music is heard earlier against the beat grid: positive starts each track
    /// that far in, negative delays its start; AUDIO_OFFSET_AUTO uses the device's measured
    /// output latency.
    int audio_offset = 0;

    static constexpr int RENDER_RATE_DISPLAY = 0;
    static constexpr int RENDER_RATE_STEP = -1;
    static constexpr int MAX_RENDER_RATE = 1000;
    static constexpr int AUDIO_OFFSET_AUTO = std::numeric_limits<int>::min();
    static constexpr int MAX_AUDIO_OFFSET = 500;  ///< either way, in milliseconds
};

}  // namespace df
