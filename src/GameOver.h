#pragma once

#include "df/ViewObject.h"

/// Type string of the game-over screen; its clearing walk never removes this type.
inline constexpr char GAME_OVER_TYPE[] = "GameOver";

/// Closes a song run: shows the "gameover" animation once, then on deletion clears the song run's
/// objects and brings back the title screen with its music.
class GameOver : public df::ViewObject {
public:
    /// Enters the world, centred, living frames × slowdown steps of its sprite (0 without one).
    GameOver();
    /// The return to the title: removes the song select object, the counters and every arrow,
    /// activates the title screen and resumes its music. Leaves other types alone.
    ~GameOver() override;

    /// Counts down on step events and returns 1 for them; 0 for any other event.
    int eventHandler(const df::Event* p_e) override;

    /// Draws the sprite as a plain object, not as view-object text.
    int draw() override;

private:
    /// One step less to live; marks the screen for deletion when none is left.
    void step();

    /// Steps the screen still has to live.
    int m_time_to_live = 0;
};
