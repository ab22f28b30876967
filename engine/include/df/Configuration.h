#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace df {

/// The engine's settings, read from "df-config.txt" (or the file named by DF_CONFIG).
/// Each field starts at its default.
struct Configuration {
    enum class Display { WINDOW, HEADLESS };
    enum class ClockMode { REAL, VIRTUAL };
    enum class Audio { DEVICE, SIMULATED };

    int window_horizontal_pixels = 1024;
    int window_vertical_pixels = 768;
    int window_horizontal_chars = 80;
    int window_vertical_chars = 24;
    std::string window_title = "arrowbeat";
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
    /// Frames a second a window shows: RENDER_RATE_DISPLAY follows the display's refresh rate,
    /// RENDER_RATE_STEP shows one frame per step, any other value that many frames a second.
    int render_rate = RENDER_RATE_DISPLAY;

    static constexpr int RENDER_RATE_DISPLAY = 0;
    static constexpr int RENDER_RATE_STEP = -1;
    static constexpr int MAX_RENDER_RATE = 1000;
};

/// One problem found while reading a text file: the line (from 1; 0 for the whole file) and what
/// was wrong.
struct Diagnostic {
    int line = 0;
    std::string message;
};

/// Reads configuration text over the defaults in config. Every unknown key or bad value adds one
/// diagnostic and leaves that setting at its previous value; the rest is still read.
void parseConfiguration(std::string_view text, Configuration& config,
                        std::vector<Diagnostic>& diagnostics);

}  // namespace df
