// The song select screen and the song run: the song table, the beat spawner to the exact step,
// the spawner's lane numbering and the song keys.
#include "GameHarness.h"
#include "df/DisplayManager.h"
#include "df/Music.h"
#include "df/ResourceManager.h"
#include "df/ViewObject.h"
#include "df/WorldManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace gametest {
namespace {

using df::Keyboard::Key;

struct SongRow {
    Key key;
    const char* label;
    int beat_ms;
    int min_spawn_gap;
};

const SongRow SONG_ROWS[] = {
    {df::Keyboard::NUM1, "tetris", 403, 12},
    {df::Keyboard::NUM2, "travelers music", 652, 19},
    {df::Keyboard::NUM3, "weight of the world", 400, 12},
};

const char* const MOVING_TYPES[] = {"LeftArrowMoving", "DownArrowMoving", "UpArrowMoving",
                                    "RightArrowMoving"};

// The beat rule worked out from the time of each step: a step spawns when it lies within 15 ms
// of a multiple of the beat (counted from the step of the choice) and at least gap + 1 steps
// after the choice or the previous arrow.
std::vector<int> expectedSpawns(int choice, const SongRow& song, int last_step) {
    std::vector<int> spawns;
    int previous = choice;
    for (int s = choice + 1; s <= last_step; ++s) {
        const int t = (s - choice) * FRAME_MS;
        const int to_beat = std::min(t % song.beat_ms, song.beat_ms - t % song.beat_ms);
        if (to_beat <= 15 && s - previous > song.min_spawn_gap) {
            spawns.push_back(s);
            previous = s;
        }
    }
    return spawns;
}

std::size_t movingArrowCount() {
    std::size_t n = 0;
    for (const char* type : MOVING_TYPES) {
        n += countOf(type);
    }
    return n;
}

TEST(SongRun, EachSongKeyStartsItsRow) {
    for (const SongRow& song : SONG_ROWS) {
        SCOPED_TRACE(song.label);
        const GameRun game;
        const int choice = GameRun::chooseSong(song.key);
        df::Object* p_select = theOne("Songselect");
        ASSERT_NE(p_select, nullptr);
        EXPECT_FALSE(p_select->isVisible());
        EXPECT_TRUE(p_select->isActive());
        for (const SongRow& other : SONG_ROWS) {
            const df::Music* p_music = df::RM().getMusic(other.label);
            ASSERT_NE(p_music, nullptr);
            EXPECT_EQ(p_music->getStatus(),
                      &other == &song ? sf::SoundSource::Playing : sf::SoundSource::Stopped)
                << other.label;
        }
        // The target arrows in the order Up, Down, Left, Right, then the two counters at 0.
        const df::ObjectList all = df::WM().getAllObjects(true);
        std::vector<std::string> types;
        for (const df::Object* p_o : all) {
            types.push_back(p_o->getType());
        }
        EXPECT_EQ(types, (std::vector<std::string>{"Titlescreen", "Songselect", "UpArrow",
                                                   "DownArrow", "LeftArrow", "RightArrow",
                                                   "ViewObject", "ViewObject"}));
        EXPECT_EQ(counter("Misses"), 0);
        EXPECT_EQ(counter("Points"), 0);
        const auto* p_misses = dynamic_cast<const df::ViewObject*>(all[6]);
        const auto* p_points = dynamic_cast<const df::ViewObject*>(all[7]);
        ASSERT_NE(p_misses, nullptr);
        ASSERT_NE(p_points, nullptr);
        EXPECT_EQ(p_misses->getViewString(), "Misses");
        EXPECT_EQ(p_misses->getLocation(), df::BOTTOM_LEFT);
        EXPECT_EQ(p_misses->getColor(), df::RED);
        EXPECT_EQ(p_points->getViewString(), "Points");
        EXPECT_EQ(p_points->getLocation(), df::BOTTOM_RIGHT);
        EXPECT_EQ(p_points->getColor(), df::YELLOW);
        // The picture is hidden, the counters are drawn.
        const std::string frame = df::DM().getFrameText();
        EXPECT_EQ(frame.find("SONGS"), std::string::npos);
        EXPECT_NE(frame.find("Misses 0"), std::string::npos);
        EXPECT_NE(frame.find("Points 0"), std::string::npos);

        const int last = choice + 400;
        GameRun::stepTo(last + 1);
        const std::vector<int> spawns = spawnSteps();
        EXPECT_EQ(spawns, expectedSpawns(choice, song, last));
        ASSERT_FALSE(spawns.empty());
        EXPECT_GE(spawns.front(), choice + song.min_spawn_gap + 1);
        for (std::size_t i = 1; i < spawns.size(); ++i) {
            EXPECT_GE(spawns[i] - spawns[i - 1], song.min_spawn_gap + 1);
        }
    }
}

TEST(SongRun, NoArrowsBeforeASongIsChosen) {
    const GameRun game;
    GameRun::tap(df::Keyboard::P);
    GameRun::step(300);
    EXPECT_TRUE(spawnSteps().empty());
    EXPECT_EQ(movingArrowCount(), 0U);
    df::Object* p_select = theOne("Songselect");
    ASSERT_NE(p_select, nullptr);
    EXPECT_TRUE(p_select->isVisible());
    EXPECT_EQ(p_select->getPosition(), df::Vector(40, 12));
    // Drawn as its sprite, alone: the title screen is inactive.
    const std::string frame = df::DM().getFrameText();
    EXPECT_NE(frame.find("SONGS"), std::string::npos);
    EXPECT_EQ(frame.find(TITLE_TEXT), std::string::npos);
}

// Lanes come from rand() % 4: 0 left, 1 right, 2 up, 3 down.
TEST(SongRun, SpawnerLaneNumbering) {
    const GameRun game;
    constexpr unsigned SEED = 20240;
    constexpr int ARROWS = 24;
    std::srand(SEED);
    std::vector<std::string> predicted;
    predicted.reserve(ARROWS);
    const char* const by_number[] = {"LeftArrowMoving", "RightArrowMoving", "UpArrowMoving",
                                     "DownArrowMoving"};
    for (int i = 0; i < ARROWS; ++i) {
        predicted.emplace_back(by_number[std::rand() % 4]);
    }
    ASSERT_EQ(std::set<std::string>(predicted.begin(), predicted.end()).size(), 4U)
        << "the seed should give every lane";
    std::srand(SEED);

    GameRun::chooseSong(df::Keyboard::NUM1);
    std::vector<std::string> created;
    std::set<int> seen;
    while (created.size() < predicted.size() && GameRun::now() < 2000) {
        GameRun::step();
        for (const df::Object* p_o : df::WM().getAllObjects(true)) {
            const std::string& type = p_o->getType();
            if (type.find("Moving") != std::string::npos && seen.insert(p_o->getId()).second) {
                created.push_back(type);
            }
        }
    }
    EXPECT_EQ(created, predicted);
}

struct KeyCase {
    const char* name;
    std::vector<Key> at_choice;  ///< pressed in the step after P, in this order
    std::vector<Key> later;      ///< pressed one at a time in the steps after that
    const char* playing;         ///< the song label playing afterwards, or null
};

TEST(SongRun, SongKeys) {
    using df::Keyboard::NUM1;
    using df::Keyboard::NUM2;
    using df::Keyboard::NUM3;
    const KeyCase cases[] = {
        {"digit 1", {NUM1}, {}, "tetris"},
        {"two digits in one step: the first counts", {NUM2, NUM1}, {}, "travelers music"},
        {"digits after the start do nothing", {NUM3}, {NUM1, NUM2, NUM3}, "weight of the world"},
        {"numpad digits do nothing",
         {df::Keyboard::NUMPAD1},
         {df::Keyboard::NUMPAD2, df::Keyboard::NUMPAD3},
         nullptr},
        {"the arrow keys do nothing here", {df::Keyboard::LEFTARROW}, {}, nullptr},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun game;
        GameRun::tap(df::Keyboard::P);
        GameRun::step();
        // Held down across the later steps: presses, held-key events and releases all arrive.
        for (const Key k : c.at_choice) {
            GameRun::push(k);
        }
        GameRun::step();
        for (const Key k : c.later) {
            GameRun::tap(k);
            GameRun::step(2);
        }
        for (const Key k : c.at_choice) {
            GameRun::push(k, df::KEY_RELEASED);
        }
        GameRun::step(3);
        for (const SongRow& song : SONG_ROWS) {
            const df::Music* p_music = df::RM().getMusic(song.label);
            ASSERT_NE(p_music, nullptr);
            const bool should_play = c.playing != nullptr && std::string(c.playing) == song.label;
            EXPECT_EQ(p_music->getStatus() == sf::SoundSource::Playing, should_play) << song.label;
        }
        const std::size_t runs = c.playing != nullptr ? 1U : 0U;
        EXPECT_EQ(countOf("UpArrow"), runs);
        EXPECT_EQ(countOf("ViewObject"), 2 * runs);
        df::Object* p_select = theOne("Songselect");
        ASSERT_NE(p_select, nullptr);
        EXPECT_EQ(p_select->isVisible(), c.playing == nullptr);
    }
}

}  // namespace
}  // namespace gametest
