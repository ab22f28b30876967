// The whole screen cycle: title, song select, song run, game over, title; twice, and with assets
// missing.
#include "GameHarness.h"
#include "df/DisplayManager.h"
#include "df/GameManager.h"
#include "df/Music.h"
#include "df/ResourceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gametest {
namespace {

/// Steps until the title screen is back and the song run is gone, at most limit steps.
void runUntilTitle(int limit) {
    const int until = GameRun::now() + limit;
    while ((countOf("Songselect") != 0 || countOf("GameOver") != 0) && GameRun::now() < until) {
        GameRun::step();
    }
}

/// One song run: a missed press, one hit, then Q; checks the counters on the way.
void playOneRun(df::Keyboard::Key song_key) {
    GameRun::chooseSong(song_key);
    EXPECT_EQ(counter("Misses"), 0);
    EXPECT_EQ(counter("Points"), 0);
    EXPECT_EQ(countOf("ViewObject"), 2U);
    GameRun::tap(df::Keyboard::RIGHTARROW);
    GameRun::step(2);
    placeMoving(LEFT, TARGET_Y);
    GameRun::tap(df::Keyboard::LEFTARROW);
    GameRun::step(2);
    EXPECT_EQ(counter("Misses"), 1);
    EXPECT_EQ(counter("Points"), 30);
    GameRun::tap(df::Keyboard::Q);
    GameRun::step();
    // The counters stay with their values while the game-over screen plays.
    EXPECT_EQ(counter("Misses"), 1);
    EXPECT_EQ(counter("Points"), 30);
    runUntilTitle(100);
    EXPECT_EQ(counter("Misses"), std::nullopt);
    EXPECT_EQ(counter("Points"), std::nullopt);
}

TEST(Cycle, RunsTwiceWithTheCountersStartingAgainFromZero) {
    const GameRun game;
    const int title_id = theOne("Titlescreen")->getId();
    playOneRun(df::Keyboard::NUM1);
    ASSERT_NE(theOne("Titlescreen"), nullptr);
    EXPECT_TRUE(theOne("Titlescreen")->isActive());
    playOneRun(df::Keyboard::NUM2);
    df::Object* p_title = theOne("Titlescreen");
    ASSERT_NE(p_title, nullptr);
    EXPECT_EQ(p_title->getId(), title_id);
    EXPECT_TRUE(p_title->isActive());
    EXPECT_FALSE(df::GM().getGameOver());
    GameRun::tap(df::Keyboard::Q);
    GameRun::step();
    EXPECT_TRUE(df::GM().getGameOver());
}

struct DegradedCase {
    const char* name;
    bool sprites;
    bool sounds;
};

// Without sprites every screen is invisible and works; without sounds every screen is silent
// and works, and a song run ends only on Q.
TEST(Cycle, WorksWithAssetsMissing) {
    const DegradedCase cases[] = {
        {"no sprites", false, true},
        {"no sounds", true, false},
        {"no sprites and no sounds", false, false},
    };
    for (const DegradedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Assets assets;
        assets.sprites = c.sprites;
        assets.sounds = c.sounds;
        assets.song_ms = {2000, 2000, 2000};
        const GameRun game(assets);
        ASSERT_TRUE(game.started());
        GameRun::step();
        EXPECT_EQ(df::DM().getFrameText().find(TITLE_TEXT) != std::string::npos, c.sprites);
        GameRun::chooseSong(df::Keyboard::NUM3);
        GameRun::step(200);
        EXPECT_FALSE(spawnSteps().empty());
        // A two-second song has ended by now, when there is one.
        EXPECT_EQ(stepsOf("New game over type 2").empty(), !c.sounds);
        if (c.sounds) {
            runUntilTitle(100);
        } else {
            EXPECT_EQ(countOf("GameOver"), 0U);
            ASSERT_EQ(countOf("Songselect"), 1U);
            GameRun::tap(df::Keyboard::Q);
            runUntilTitle(100);
        }
        EXPECT_EQ(countOf("Songselect"), 0U);
        ASSERT_NE(theOne("Titlescreen"), nullptr);
        EXPECT_TRUE(theOne("Titlescreen")->isActive());
        EXPECT_EQ(counter("Misses"), std::nullopt);
        playOneRun(df::Keyboard::NUM1);
        GameRun::tap(df::Keyboard::Q);
        GameRun::step();
        EXPECT_TRUE(df::GM().getGameOver());
    }
}

}  // namespace
}  // namespace gametest
