// The title screen's keys.
#include "GameHarness.h"
#include "df/GameManager.h"
#include "df/Music.h"
#include "df/ResourceManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace gametest {
namespace {

using df::Keyboard::Key;

struct Push {
    Key key;
    df::EventKeyboardAction action;
};

struct TitleCase {
    const char* name;
    std::vector<Push> earlier;  ///< pushed in step 0
    std::vector<Push> pushes;   ///< pushed in step 1, in this order
    bool song_select;           ///< a song select screen exists after step 1
    bool game_over;             ///< the game-over flag is set
    int game_over_screens;      ///< made in step 1 by a Q the song select screen heard
};

TEST(TitleScreen, Keys) {
    using df::Keyboard::P;
    using df::Keyboard::Q;
    const TitleCase cases[] = {
        {"P opens the song select screen", {}, {{P, df::KEY_PRESSED}}, true, false, 0},
        {"Q ends the game", {}, {{Q, df::KEY_PRESSED}}, false, true, 0},
        {"another key does nothing", {}, {{df::Keyboard::X, df::KEY_PRESSED}}, false, false, 0},
        {"a song key does nothing", {}, {{df::Keyboard::NUM1, df::KEY_PRESSED}}, false, false, 0},
        {"a release of Q is not a press", {}, {{Q, df::KEY_RELEASED}}, false, false, 0},
        // The new song select screen hears the Q press and its held-key event.
        {"P then Q: the inactive title hears no Q",
         {},
         {{P, df::KEY_PRESSED}, {Q, df::KEY_PRESSED}},
         true,
         false,
         2},
        {"Q then P: both act", {}, {{Q, df::KEY_PRESSED}, {P, df::KEY_PRESSED}}, true, true, 1},
        {"holding P opens one screen", {{P, df::KEY_PRESSED}}, {}, true, false, 0},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun game;
        ASSERT_TRUE(game.started());
        df::Object* p_title = theOne("Titlescreen");
        ASSERT_NE(p_title, nullptr);
        for (const Push& p : c.earlier) {
            GameRun::push(p.key, p.action);
        }
        GameRun::step();
        for (const Push& p : c.pushes) {
            GameRun::push(p.key, p.action);
        }
        GameRun::step();
        EXPECT_EQ(countOf("Songselect"), c.song_select ? 1U : 0U);
        EXPECT_EQ(p_title->isActive(), !c.song_select);
        EXPECT_EQ(df::GM().getGameOver(), c.game_over);
        EXPECT_EQ(stepsOf("New game over type 1").size(),
                  static_cast<std::size_t>(c.game_over_screens));
        const df::Music* p_music = df::RM().getMusic("title music");
        ASSERT_NE(p_music, nullptr);
        EXPECT_EQ(p_music->getStatus(),
                  c.song_select ? sf::SoundSource::Paused : sf::SoundSource::Playing);
    }
}

TEST(TitleScreen, PauseKeepsThePlace) {
    const GameRun game;
    GameRun::stepTo(3);
    GameRun::tap(df::Keyboard::P);
    GameRun::step(10);
    const df::Music* p_music = df::RM().getMusic("title music");
    ASSERT_NE(p_music, nullptr);
    EXPECT_EQ(p_music->getStatus(), sf::SoundSource::Paused);
    // Paused during step 3, 3 × 33 ms after start-up.
    EXPECT_EQ(p_music->getPlayingOffset(), 3 * FRAME_MS * 1000);
}

}  // namespace
}  // namespace gametest
