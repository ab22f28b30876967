// How a song run ends: the end test at the first spawn after the music stopped, Q, and a song
// whose music was never loaded.
#include "GameHarness.h"
#include "df/Music.h"
#include "df/ResourceManager.h"
#include "df/WorldManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace gametest {
namespace {

// Song 1's spawn steps for a choice in step 1, worked out by hand from its 403 ms beat and its
// gap of 12: the steps k after the choice with k × 33 ms within 15 ms of a beat and k at least
// 13 after the previous arrow.
std::vector<int> song1Spawns(int choice, int until) {
    std::vector<int> out;
    int previous = choice;
    for (int s = choice + 1; s <= until; ++s) {
        const int t = (s - choice) * FRAME_MS;
        const int r = t % 403;
        if ((r <= 15 || r >= 403 - 15) && s - previous >= 13) {
            out.push_back(s);
            previous = s;
        }
    }
    return out;
}

std::vector<int> songEndSteps() { return stepsOf("New game over type 2"); }

struct EndCase {
    const char* name;
    int song_ms;  ///< length of song 1
    int gameover_frames;
    int gameover_slowdown;
};

TEST(SongEnd, TheFirstSpawnAfterTheMusicStoppedEndsTheRun) {
    const EndCase cases[] = {
        {"short game-over screen", 5000, 1, 1},
        // The screen lives 40 steps and outlives the next spawns: each of them makes one more.
        {"long game-over screen", 5000, 8, 5},
        {"music shorter than the gap", 100, 1, 1},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Assets assets;
        assets.song_ms[0] = c.song_ms;
        assets.gameover_frames = c.gameover_frames;
        assets.gameover_slowdown = c.gameover_slowdown;
        const GameRun game(assets);
        const int choice = GameRun::chooseSong(df::Keyboard::NUM1);
        ASSERT_EQ(choice, 1);
        // Played from the choice; stopped from the first step at least its length later.
        const int stopped_from = choice + (c.song_ms + FRAME_MS - 1) / FRAME_MS;
        const std::vector<int> all = song1Spawns(choice, 1000);
        const auto first_end =
            std::find_if(all.begin(), all.end(), [&](int s) { return s >= stopped_from; });
        ASSERT_NE(first_end, all.end());
        const int end_step = *first_end;
        const int screen_gone = end_step + c.gameover_frames * c.gameover_slowdown;
        std::vector<int> expected_ends;
        for (auto it = first_end; it != all.end() && *it <= screen_gone; ++it) {
            expected_ends.push_back(*it);
        }

        GameRun::stepTo(end_step);
        EXPECT_TRUE(songEndSteps().empty());
        EXPECT_EQ(countOf("GameOver"), 0U);
        GameRun::step();
        // That spawn's arrow is created, then the game-over screen.
        std::vector<dftest::LogLine> log = logLines();
        const auto spawn_line = std::find_if(log.begin(), log.end(), [&](const dftest::LogLine& l) {
            return l.message == "ARROW SPAWNED AT Step: " + std::to_string(end_step);
        });
        ASSERT_NE(spawn_line, log.end());
        ASSERT_NE(spawn_line + 1, log.end());
        EXPECT_EQ((spawn_line + 1)->message, "New game over type 2");
        EXPECT_EQ((spawn_line + 1)->step, end_step);
        EXPECT_EQ(countOf("GameOver"), 1U);
        std::size_t newest_arrows = 0;
        for (const df::Object* p_o : df::WM().getAllObjects(true)) {
            // Created at y = 20 in this step's step event, moved once since.
            if (p_o->getType().find("Moving") != std::string::npos &&
                p_o->getPosition().getY() == 20.0F - 0.6F) {
                ++newest_arrows;
            }
        }
        EXPECT_EQ(newest_arrows, 1U);

        GameRun::stepTo(screen_gone + 1);
        EXPECT_EQ(songEndSteps(), expected_ends);
        EXPECT_EQ(countOf("Songselect"), 0U);
        df::Object* p_title = theOne("Titlescreen");
        ASSERT_NE(p_title, nullptr);
        EXPECT_TRUE(p_title->isActive());
        // The song's music is left as it ended.
        EXPECT_EQ(df::RM().getMusic("tetris")->getStatus(), sf::SoundSource::Stopped);
    }
}

// A song whose music label was never loaded has no stream to ask: the run goes on spawning
// until Q.
TEST(SongEnd, WithoutItsMusicASongEndsOnlyOnQ) {
    Assets assets;
    assets.omit = {"sounds/tetris.wav"};
    const GameRun game(assets);
    ASSERT_EQ(df::RM().getMusic("tetris"), nullptr);
    const int choice = GameRun::chooseSong(df::Keyboard::NUM1);
    GameRun::stepTo(choice + 1000);
    EXPECT_EQ(spawnSteps(), song1Spawns(choice, choice + 999));
    EXPECT_TRUE(songEndSteps().empty());
    EXPECT_EQ(countOf("GameOver"), 0U);
    ASSERT_NE(theOne("Songselect"), nullptr);

    const int q = GameRun::now();
    GameRun::tap(df::Keyboard::Q);
    GameRun::step(3);
    EXPECT_EQ(stepsOf("New game over type 1"), (std::vector<int>{q, q, q + 1}));
    EXPECT_EQ(countOf("Songselect"), 0U);
    ASSERT_NE(theOne("Titlescreen"), nullptr);
    EXPECT_TRUE(theOne("Titlescreen")->isActive());
}

TEST(SongEnd, QPausesTheSongAndSpawningGoesOnUntilTheScreenEnds) {
    Assets assets;
    assets.gameover_frames = 6;
    assets.gameover_slowdown = 10;
    const GameRun game(assets);
    const int choice = GameRun::chooseSong(df::Keyboard::NUM1);
    GameRun::stepTo(choice + 20);
    const int q = GameRun::now();
    GameRun::tap(df::Keyboard::Q);
    GameRun::step();
    const df::Music* p_song = df::RM().getMusic("tetris");
    EXPECT_EQ(p_song->getStatus(), sf::SoundSource::Paused);
    EXPECT_EQ(p_song->getPlayingOffset(), static_cast<int64_t>(q - choice) * FRAME_MS * 1000);
    // The first screen was made in step q and lives 60 steps; arrows keep coming meanwhile.
    GameRun::stepTo(q + 60 + 1);
    EXPECT_EQ(spawnSteps(), song1Spawns(choice, q + 60));
    EXPECT_TRUE(songEndSteps().empty());
    EXPECT_EQ(countOf("Songselect"), 0U);
    EXPECT_EQ(p_song->getStatus(), sf::SoundSource::Paused);
}

TEST(SongEnd, QBeforeASongReturnsToTheTitle) {
    const GameRun game;
    GameRun::tap(df::Keyboard::P);
    GameRun::step();
    const int q = GameRun::now();
    GameRun::tap(df::Keyboard::Q);
    GameRun::step(3);
    EXPECT_EQ(stepsOf("New game over type 1"), (std::vector<int>{q, q, q + 1}));
    EXPECT_EQ(countOf("Songselect"), 0U);
    EXPECT_EQ(countOf("GameOver"), 0U);
    ASSERT_NE(theOne("Titlescreen"), nullptr);
    EXPECT_TRUE(theOne("Titlescreen")->isActive());
}

}  // namespace
}  // namespace gametest
