// Start-up: the asset table, the first screen, a failed start, and the program's exit codes.
#include "StartUp.h"

#include "GameHarness.h"
#include "df/GameManager.h"
#include "df/LogManager.h"
#include "df/Music.h"
#include "df/ResourceManager.h"
#include "df/WorldManager.h"

#include <gtest/gtest.h>

#include <utility>

namespace gametest {
namespace {

struct AssetRow {
    bool is_sprite;
    const char* label;
    const char* file;
};

// The asset table as the game must load it.
const AssetRow ASSET_ROWS[] = {
    {true, "upArrow", "sprites/uparrow-spr.txt"},
    {true, "downArrow", "sprites/downarrow-spr.txt"},
    {true, "leftArrow", "sprites/leftarrow-spr.txt"},
    {true, "rightArrow", "sprites/rightarrow-spr.txt"},
    {true, "titlescreen", "sprites/titlescreen-spr.txt"},
    {true, "songselect", "sprites/songselect-spr.txt"},
    {true, "gameover", "sprites/gameover-spr.txt"},
    {false, "travelers music", "sounds/Travelers.wav"},
    {false, "weight of the world", "sounds/Weight of the World.wav"},
    {false, "title music", "sounds/titlemusic.wav"},
    {false, "tetris", "sounds/tetris.wav"},
};

bool labelLoaded(const AssetRow& row) {
    return row.is_sprite ? df::RM().getSprite(row.label) != nullptr
                         : df::RM().getMusic(row.label) != nullptr;
}

TEST(StartUp, LoadsEveryAssetUnderItsLabel) {
    const GameRun game;
    ASSERT_TRUE(game.started());
    for (const AssetRow& row : ASSET_ROWS) {
        EXPECT_TRUE(labelLoaded(row)) << row.label;
    }
}

// Leaving out one file at a time shows which label each file is loaded under, and that a failed
// load does not stop the ones after it.
TEST(StartUp, EachFileFeedsExactlyItsOwnLabel) {
    for (const AssetRow& missing : ASSET_ROWS) {
        SCOPED_TRACE(missing.file);
        Assets assets;
        assets.omit = {missing.file};
        const GameRun game(assets);
        ASSERT_TRUE(game.started());
        for (const AssetRow& row : ASSET_ROWS) {
            EXPECT_EQ(labelLoaded(row), &row != &missing) << row.label;
        }
    }
}

TEST(StartUp, CreatesOnlyTheTitleScreenWithItsMusicLooping) {
    const GameRun game;
    ASSERT_TRUE(game.started());
    const df::ObjectList all = df::WM().getAllObjects(true);
    ASSERT_EQ(all.size(), 1U);
    EXPECT_EQ(all[0]->getType(), "Titlescreen");
    EXPECT_TRUE(all[0]->isActive());
    EXPECT_EQ(all[0]->getPosition(), df::Vector(40, 12));
    EXPECT_EQ(all[0]->getSolidness(), df::SPECTRAL);
    EXPECT_EQ(all[0]->getAltitude(), 4);
    df::Music* p_title = df::RM().getMusic("title music");
    ASSERT_NE(p_title, nullptr);
    EXPECT_EQ(p_title->getStatus(), sf::SoundSource::Playing);
    // Looping: still playing after the track's length has gone by twice.
    GameRun::step(2 * 10000 / FRAME_MS + 2);
    EXPECT_EQ(p_title->getStatus(), sf::SoundSource::Playing);
    EXPECT_TRUE(df::LM().getFlush());
}

// The engine's default title is its own; the game shows its name unless its file says otherwise.
TEST(StartUp, TheWindowTitleIsTheGamesNameUnlessConfigured) {
    EXPECT_EQ(gameDefaults().window_title, "arrowbeat");
    const std::pair<const char*, const char*> cases[] = {
        {"", "arrowbeat"},
        {"window_title = practice\n", "practice"},
    };
    for (const auto& [config, title] : cases) {
        Assets assets;
        assets.extra_config = config;
        const GameRun game(assets);
        ASSERT_TRUE(game.started());
        EXPECT_EQ(df::GM().getConfiguration().window_title, title);
    }
}

TEST(StartUp, AFailedEngineStartIsLoggedAndShutDown) {
    Assets assets;
    assets.extra_config = "font_file = no-such-font.ttf\n";
    const GameRun game(assets);
    EXPECT_FALSE(game.started());
    EXPECT_FALSE(df::GM().isStarted());
    EXPECT_EQ(stepsOf("Error starting game manager!").size(), 1U);
}

struct ProgramCase {
    const char* name;
    const char* arguments;
    bool with_assets;
    const char* extra_config;
    int exit_code;
};

// The real binary, headless, with Q pressed on the title screen in step 1. max_steps only keeps a
// broken build from hanging the suite.
TEST(Program, ExitCodes) {
    const ProgramCase cases[] = {
        {"quit on the title screen", "", true, "", 0},
        {"arguments change nothing", "--level 3 -x song.wav", true, "", 0},
        {"no sprites or sounds", "", false, "", 0},
        {"engine cannot start", "", true, "font_file = no-such-font.ttf\n", 1},
    };
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(c.name);
        const dftest::TempDir dir;
        Assets assets;
        assets.sprites = c.with_assets;
        assets.sounds = c.with_assets;
        assets.extra_config =
            std::string("input_script = keys.txt\nmax_steps = 300\n") + c.extra_config;
        writeFixtures(assets);
        dftest::writeFile("keys.txt", "1 press Q\n");
        EXPECT_EQ(dftest::runProgram(ARROWBEAT_BINARY, c.arguments), c.exit_code);
        const std::vector<dftest::LogLine> log = logLines();
        ASSERT_FALSE(log.empty());
        if (c.exit_code == 0) {
            // The loop ended with the step of the Q press, long before max_steps.
            EXPECT_EQ(log.back().step, 2) << dftest::readFile("test.log");
            EXPECT_TRUE(stepsOf("Error starting game manager!").empty());
        } else {
            EXPECT_EQ(stepsOf("Error starting game manager!").size(), 1U);
        }
    }
}

}  // namespace
}  // namespace gametest
