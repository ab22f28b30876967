// The game-over screen: how long it is drawn, the clearing walk and the return of the title.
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

/// Steps until the song's end has created the game-over screen; returns that step.
int runUntilTheSongEnds() {
    while (stepsOf("New game over type 2").empty() && GameRun::now() < 3000) {
        GameRun::step();
    }
    const std::vector<int> ends = stepsOf("New game over type 2");
    return ends.empty() ? -1 : ends.front();
}

/// What the last drawn frame shows in the middle of the window: "#k#" for a game-over frame,
/// "TITLE", or "".
std::string shown() {
    const std::string frame = df::DM().getFrameText();
    for (int k = 1; k <= 9; ++k) {
        if (frame.find(gameOverFrameText(k)) != std::string::npos) {
            return gameOverFrameText(k);
        }
    }
    return frame.find(TITLE_TEXT) != std::string::npos ? TITLE_TEXT : "";
}

struct DrawCase {
    int frames;
    int slowdown;
    std::vector<std::string> draws;  ///< what each step from the screen's creation shows
};

// The screen is drawn frames × slowdown times, each frame slowdown times in a row, then the title
// screen is drawn in the step after; with a product of 0 it is drawn once.
TEST(GameOver, IsDrawnFramesTimesSlowdownTimes) {
    const DrawCase cases[] = {
        {1, 1, {"#1#", "TITLE"}},
        {3, 2, {"#1#", "#1#", "#2#", "#2#", "#3#", "#3#", "TITLE"}},
        {2, 3, {"#1#", "#1#", "#1#", "#2#", "#2#", "#2#", "TITLE"}},
        {2, 0, {"#1#", "TITLE"}},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + " frames, slowdown " + std::to_string(c.slowdown));
        Assets assets;
        assets.gameover_frames = c.frames;
        assets.gameover_slowdown = c.slowdown;
        assets.song_ms[0] = 100;
        const GameRun game(assets);
        GameRun::chooseSong(df::Keyboard::NUM1);
        ASSERT_GE(runUntilTheSongEnds(), 0);
        std::vector<std::string> seen{shown()};
        while (seen.size() < c.draws.size()) {
            GameRun::step();
            seen.push_back(shown());
        }
        EXPECT_EQ(seen, c.draws);
        EXPECT_EQ(countOf("GameOver"), 0U);
    }
}

TEST(GameOver, WithoutItsSpriteTheScreenEndsInTheNextStep) {
    Assets assets;
    assets.omit = {"sprites/gameover-spr.txt"};
    assets.song_ms[0] = 100;
    const GameRun game(assets);
    GameRun::chooseSong(df::Keyboard::NUM1);
    const int end = runUntilTheSongEnds();
    ASSERT_GE(end, 0);
    EXPECT_EQ(countOf("GameOver"), 1U);
    EXPECT_EQ(shown(), "");
    GameRun::step();
    EXPECT_EQ(countOf("GameOver"), 0U);
    EXPECT_EQ(countOf("Songselect"), 0U);
    EXPECT_EQ(shown(), TITLE_TEXT);
}

// One tap of Q: its press and its held-key event in step q, its release in step q + 1, each
// make a game-over screen. The first two end in step q + 1; their walks clear the song run,
// bring back the title screen and leave the third screen alone.
TEST(GameOver, OneTapOfQMakesSeveralScreensAndTheWalkSparesThem) {
    const GameRun game;
    const int title_id = theOne("Titlescreen")->getId();
    GameRun::chooseSong(df::Keyboard::NUM1);
    GameRun::step(30);
    placeMoving(LEFT, 10.0F);
    placeMoving(UP, 12.0F);
    const int q = GameRun::now();
    GameRun::tap(df::Keyboard::Q);
    GameRun::step();
    EXPECT_EQ(countOf("GameOver"), 2U);
    EXPECT_EQ(stepsOf("New game over type 1"), (std::vector<int>{q, q}));
    GameRun::step();
    EXPECT_EQ(stepsOf("New game over type 1"), (std::vector<int>{q, q, q + 1}));
    ASSERT_EQ(countOf("GameOver"), 1U);
    for (const char* type :
         {"Songselect", "ViewObject", "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
          "UpArrowMoving", "DownArrowMoving", "LeftArrowMoving", "RightArrowMoving"}) {
        EXPECT_EQ(countOf(type), 0U) << type;
    }
    df::Object* p_title = theOne("Titlescreen");
    ASSERT_NE(p_title, nullptr);
    EXPECT_EQ(p_title->getId(), title_id);
    EXPECT_TRUE(p_title->isActive());
    GameRun::step();
    // The third screen's walk finds the title already active and deletes nothing of it.
    EXPECT_EQ(countOf("GameOver"), 0U);
    ASSERT_NE(theOne("Titlescreen"), nullptr);
    EXPECT_EQ(theOne("Titlescreen")->getId(), title_id);
    EXPECT_TRUE(theOne("Titlescreen")->isActive());
    EXPECT_EQ(shown(), TITLE_TEXT);
}

// The title track is 1000 ms long and started with the engine. P in step 3 pauses it at 99 ms;
// when the game-over screen ends in step b it resumes from there, and keeps looping.
TEST(GameOver, TheTitleMusicResumesWhereItWasPaused) {
    constexpr int64_t TRACK_US = int64_t{1000} * 1000;
    Assets assets;
    assets.title_ms = 1000;
    assets.song_ms[0] = 300;
    const GameRun game(assets);
    df::Music* p_title = df::RM().getMusic("title music");
    ASSERT_NE(p_title, nullptr);
    ASSERT_EQ(p_title->getDuration(), TRACK_US);
    GameRun::stepTo(3);
    GameRun::tap(df::Keyboard::P);
    GameRun::step();
    const int64_t paused_at = int64_t{3} * FRAME_MS * 1000;
    EXPECT_EQ(p_title->getPlayingOffset(), paused_at);
    GameRun::tap(df::Keyboard::NUM1);
    GameRun::step();
    const int end = runUntilTheSongEnds();
    ASSERT_GE(end, 0);
    EXPECT_EQ(p_title->getStatus(), sf::SoundSource::Paused);
    GameRun::step();  // the screen ends in step end + 1
    const int64_t resumed_at = static_cast<int64_t>(end + 1) * FRAME_MS * 1000;
    EXPECT_EQ(p_title->getStatus(), sf::SoundSource::Playing);
    for (int i = 0; i < 2 * 1000 / FRAME_MS; ++i) {
        const int64_t since = df::GM().getTime() - resumed_at;
        ASSERT_EQ(p_title->getPlayingOffset(), (paused_at + since) % TRACK_US) << "step " << i;
        ASSERT_EQ(p_title->getStatus(), sf::SoundSource::Playing);
        GameRun::step();
    }
}

}  // namespace
}  // namespace gametest
