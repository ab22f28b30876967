#pragma once

#include "df/Configuration.h"

/// Loads the seven sprites and four music tracks under their labels, in the asset table's order.
/// A failed load (logged by the engine) leaves its label undefined and the rest goes on.
void loadResources();

/// Creates the title screen; the world owns it.
void populateWorld();

/// The game's settings before its configuration file is read: the engine's, with the game's own
/// window title.
[[nodiscard]] df::Configuration gameDefaults();

/// Everything the program does before the game loop: seeds the random generator with the time,
/// starts the engine over gameDefaults(), switches the log to flush every line, loads the assets
/// and creates the title screen. When the engine fails to start it logs "Error starting game
/// manager!", shuts the engine down and returns false.
[[nodiscard]] bool startUpGame();

/// Puts every class-level step of the game back to 0, its value at program start. The game never
/// calls it; tests that start the game more than once in one process call it before each start.
void resetClassLevelState();
