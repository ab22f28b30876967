#pragma once

#include "df/ViewObject.h"

namespace df {
class Music;
}

/// Type string of the title screen; the game-over screen finds it by this type alone.
inline constexpr char TITLE_SCREEN_TYPE[] = "Titlescreen";

/// The title screen: the title picture in the middle of the window and the title music on a loop.
/// P opens the song select screen, Q ends the game. Never deleted while the game runs.
class GameStart : public df::ViewObject {
public:
    /// Enters the world, centred, listening for keys, and starts the title music.
    GameStart();

    /// Acts on key presses of P and Q. Returns 1 for a key press, otherwise 0.
    int eventHandler(const df::Event* p_e) override;

    /// Draws the sprite as a plain object, not as view-object text.
    int draw() override;

    /// Plays the title music looping, when it was loaded: resumes it when paused, restarts it
    /// when playing.
    void playMusic();

private:
    /// Pauses the title music, deactivates the screen and opens the song select screen.
    void start();

    /// The "title music" track, owned by the resource manager; null when not loaded.
    df::Music* m_p_music = nullptr;
};
