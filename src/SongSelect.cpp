/*
 * Runs the song choice and then the song itself from one object driven by events. A digit key
 * leads through handleKey and start to startSong, which sets the beat period and the spawn gap;
 * from then on each step event goes to spawnOnBeat, which measures the time since the last clock
 * restart against the beat. Misses arrive as events from the arrows and leave as changes to the
 * on-screen counter. The two static step numbers limit spawning tests and counted misses to one
 * per engine step.
 */
#include "SongSelect.h"

#include "DownArrow.h"
#include "DownArrowMoving.h"
#include "EventMiss.h"
#include "GameOver.h"
#include "HitTiming.h"
#include "LeftArrow.h"
#include "LeftArrowMoving.h"
#include "RightArrow.h"
#include "RightArrowMoving.h"
#include "UpArrow.h"
#include "UpArrowMoving.h"
#include "df/DisplayManager.h"
#include "df/EventKeyboard.h"
#include "df/EventStep.h"
#include "df/EventView.h"
#include "df/GameManager.h"
#include "df/LogManager.h"
#include "df/Music.h"
#include "df/ResourceManager.h"
#include "df/WorldManager.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <cstdint>
#include <cstdlib>

int SongSelect::m_last_step = 0;
int SongSelect::m_last_miss_step = 0;

namespace {

/// Half-width of a beat window: a step is on the beat when it lies within this many
/// milliseconds of a multiple of the beat period, ends included.
constexpr int64_t BEAT_WINDOW_MS = 15;

}  // namespace

SongSelect::SongSelect() {
    // Headless runs have no window.
    if (sf::RenderWindow* p_window = df::DM().getWindow()) {
        // With repeat off, a held key gives one press event from the window instead of a stream of
        // them.
        p_window->setKeyRepeatEnabled(false);
    }
    m_beat_clock.delta();
    m_min_spawn_gap = 0;
    m_beat_ms = 0;
    m_p_music = nullptr;
    m_steps_since_spawn = 0;
    setType(SONG_SELECT_TYPE);
    setSprite("songselect");
    setLocation(df::CENTER_CENTER);
    registerInterest(df::KEYBOARD_EVENT);
    registerInterest(df::STEP_EVENT);
    registerInterest(MISS_EVENT);
}

int SongSelect::eventHandler(const df::Event* p_e) {
    if (p_e->getType() == df::KEYBOARD_EVENT) {
        if (const auto* p_key = dynamic_cast<const df::EventKeyboard*>(p_e)) {
            handleKey(p_key->getKey());
        }
        return 1;
    }
    if (p_e->getType() == df::STEP_EVENT) {
        const auto* p_step = dynamic_cast<const df::EventStep*>(p_e);
        return p_step != nullptr ? spawnOnBeat(p_step->getStepCount()) : 0;
    }
    if (p_e->getType() == MISS_EVENT) {
        countMiss();
        return 0;
    }
    return 0;
}

// The sprite, not the view object's text.
int SongSelect::draw() { return df::Object::draw(); }  // NOLINT(bugprone-parent-virtual-call)

void SongSelect::handleKey(df::Keyboard::Key key) {
    // Only the key matters: presses, held keys and releases all act.
    if (key == df::Keyboard::Q) {
        // Q also works before a song is chosen, when there is no music to pause.
        if (m_p_music != nullptr) {
            m_p_music->pause();
        }
        df::LM().writeLog("New game over type 1\n");
        HitTiming::endRun();
        new GameOver;
        return;
    }
    for (std::size_t i = 0; i < SONGS.size(); ++i) {
        if (key == SONGS[i].key) {
            // The release of the same digit arrives here too; without this test it would create a
            // second set of target arrows and counters.
            if (!m_song_started) {
                start(static_cast<int>(i) + 1);
            }
            return;
        }
    }
}

int SongSelect::spawnOnBeat(int step_count) {
    const int now_step = df::GM().getStepCount();
    // A second step event within the same engine step must neither spawn again nor advance the gap
    // counter.
    if (m_last_step == now_step) {
        return 0;
    }
    if (!m_song_started) {
        // Until a choice the grid's origin follows the step events.
        m_beat_clock.delta();
        return 1;
    }
    // split() reads the microseconds since the last delta() without restarting the clock, so the
    // beat grid keeps its origin for the whole song and rounding does not add up from beat to
    // beat.
    const int64_t elapsed_ms = m_beat_clock.split() / 1000;
    const int64_t phase = elapsed_ms % m_beat_ms;
    // The window reaches to both sides of a beat. With a period of 403 ms, 1200 ms has phase 394,
    // which is at least 388 and so on the beat; 820 ms has phase 14 and is too; 830 ms has phase
    // 24 and is not.
    const bool on_beat = phase <= BEAT_WINDOW_MS || phase >= m_beat_ms - BEAT_WINDOW_MS;
    // The beat window can cover several steps, and the gap keeps one beat from giving an arrow in
    // each of them. With a gap of 12, the 13th step event after a spawn is the earliest that can
    // spawn again; the first arrow of a song waits as long.
    if (!on_beat || m_steps_since_spawn < m_min_spawn_gap) {
        ++m_steps_since_spawn;
        m_last_step = now_step;
        return 1;
    }
    m_steps_since_spawn = 0;
    // The spawner numbers the lanes 0 left, 1 right, 2 up, 3 down, unlike the left, down, up,
    // right order of the lane table.
    switch (std::rand() % 4) {
        case 0:
            new LeftArrowMoving;
            break;
        case 1:
            new RightArrowMoving;
            break;
        case 2:
            new UpArrowMoving;
            break;
        default:
            new DownArrowMoving;
            break;
    }
    df::LM().writeLog("ARROW SPAWNED AT Step: %d\n", step_count);
    m_last_step = now_step;
    // A song whose music was not loaded has no status to read: such a run ends only on Q.
    if (m_p_music != nullptr && m_p_music->getStatus() == sf::SoundSource::Stopped) {
        // Reached only in a step that spawned an arrow, so the run ends with the first spawn after
        // the music has stopped, not at the moment it stops.
        df::LM().writeLog("New game over type 2\n");
        HitTiming::endRun();
        new GameOver;
    }
    return 1;
}

void SongSelect::countMiss() {
    const int now_step = df::GM().getStepCount();
    // An arrow leaving the world and a press on nothing in the same step count as one miss.
    if (m_last_miss_step == now_step) {
        return;
    }
    df::LM().writeLog("MISS RECEIVED\n");
    // The tag must match the view string given to the counter in start(); true makes the 1 an
    // amount to add, not a new value.
    const df::EventView ev("Misses", 1, true);
    df::WM().onEvent(&ev);
    m_last_miss_step = now_step;
}

void SongSelect::start(int n) {
    new UpArrow;
    new DownArrow;
    new LeftArrow;
    new RightArrow;
    switch (n) {
        case 1:
            startSong1();
            // Hidden, not deleted: the object must go on receiving the step, key and miss events
            // that drive the song.
            setVisible(false);
            break;
        case 2:
            startSong2();
            setVisible(false);
            break;
        case 3:
            startSong3();
            setVisible(false);
            break;
        default:
            df::LM().writeLog("SongSelect::start invalid number somehow\n");
            break;
    }
    auto* p_misses = new df::ViewObject;
    p_misses->setLocation(df::BOTTOM_LEFT);
    p_misses->setViewString("Misses");
    p_misses->setValue(0);
    p_misses->setColor(df::RED);
    auto* p_points = new df::ViewObject;
    p_points->setLocation(df::BOTTOM_RIGHT);
    p_points->setViewString("Points");
    p_points->setValue(0);
    p_points->setColor(df::YELLOW);
}

void SongSelect::startSong1() { startSong(SONGS[0]); }
void SongSelect::startSong2() { startSong(SONGS[1]); }
void SongSelect::startSong3() { startSong(SONGS[2]); }

void SongSelect::startSong(const SongChoice& song) {
    if (m_song_started) {
        return;
    }
    // The period has to be in place once m_song_started is set, because spawnOnBeat then takes a
    // remainder by it and zero would be a division by zero.
    m_beat_ms = song.beat_ms;
    m_min_spawn_gap = song.min_spawn_gap;
    m_song_started = true;
    HitTiming::beginRun();
    m_p_music = df::RM().getMusic(song.music_label);
    if (m_p_music != nullptr) {
        // Played without looping, so that the music reaches the Stopped status that spawnOnBeat
        // waits for.
        m_p_music->play(false);
    }
}
