#pragma once

/// The click track's file, relative to the working directory, and its resource label.
inline constexpr char CLICK_TRACK_FILE[] = "sounds/click.wav";
inline constexpr char CLICK_TRACK_LABEL[] = "click";

/// Everything before the loop: starts the engine (its configuration as the game reads it), loads
/// the click track and creates the calibration screen, which writes to playerConfigPath(). When the
/// engine fails to start it logs "Error starting game manager!", shuts it down and returns false.
[[nodiscard]] bool startUpSync();
