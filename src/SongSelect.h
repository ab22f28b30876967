#pragma once

#include "df/Clock.h"
#include "df/Keyboard.h"
#include "df/ViewObject.h"

#include <array>

namespace df {
class Music;
}

/// Type string of the song select object, with a small s; the game-over screen removes it by it.
inline constexpr char SONG_SELECT_TYPE[] = "Songselect";

/// One song of the song select screen: the key that chooses it and how its run spawns arrows.
struct SongChoice {
    df::Keyboard::Key key;    ///< the main-keyboard digit that chooses it
    const char* music_label;  ///< its music in the resource manager
    int beat_ms;              ///< beat period, milliseconds
    int min_spawn_gap;        ///< steps without an arrow needed before the next arrow
};

/// The three songs, chosen with the digits 1, 2 and 3.
inline constexpr std::array<SongChoice, 3> SONGS{{
    {df::Keyboard::NUM1, "tetris", 403, 12},
    {df::Keyboard::NUM2, "travelers music", 652, 19},
    {df::Keyboard::NUM3, "weight of the world", 400, 12},
}};

/// The song select screen, and then the song run in the same object: digits 1 to 3 start a song,
/// after which it spawns moving arrows on the song's beat, counts misses (at most one per step)
/// and ends the run with a game-over screen when the music has stopped or on Q.
class SongSelect : public df::ViewObject {
public:
    /// Enters the world, centred, listening for keys, steps and misses.
    SongSelect();

    /// Keyboard events return 1; a step event 0 when the step was already taken, else 1; every
    /// other event (misses included) 0.
    int eventHandler(const df::Event* p_e) override;

    /// Draws the sprite as a plain object, not as view-object text.
    int draw() override;

    /// Puts last_step and last_miss_step back to 0, their values at program start. The game
    /// never calls it; tests that start the game more than once in one process do.
    static void resetClassState() {
        m_last_step = 0;
        m_last_miss_step = 0;
    }

private:
    void handleKey(df::Keyboard::Key key);
    /// The beat spawner, for one step event carrying step_count.
    int spawnOnBeat(int step_count);
    static void countMiss();

    /// Begins song run n (1 to 3): target arrows, the song, the counters.
    void start(int n);
    void startSong1();
    void startSong2();
    void startSong3();
    void startSong(const SongChoice& song);

    /// The chosen song's music, owned by the resource manager; null before a choice or when its
    /// label was not loaded.
    df::Music* m_p_music = nullptr;
    /// Time base of the beat grid: restarted on every step event until a song starts.
    df::Clock m_beat_clock;
    bool m_song_started = false;
    int m_beat_ms = 0;
    int m_min_spawn_gap = 0;
    /// Step events without an arrow since the song started or since the last arrow.
    int m_steps_since_spawn = 0;

    /// The step in which the beat spawner last made its test; shared by all objects.
    static int m_last_step;
    /// The step in which a miss was last counted; shared by all objects.
    static int m_last_miss_step;
};
