#include "StartUp.h"
#include "TestSupport.h"
#include "df/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int WAV_RATE = 1000;  // one frame per millisecond: lengths are exact

std::vector<std::string> messagesStartingWith(const std::string& path, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& m : dftest::logMessages(path)) {
        if (m.rfind(prefix, 0) == 0) {
            out.push_back(m);
        }
    }
    return out;
}

// The game's lines of a log, one a line, as the fixture keeps them.
std::string gameLinesText(const std::string& log) {
    std::string text;
    for (const std::string& line : dftest::gameLines(log)) {
        text += line + "\n";
    }
    return text;
}

/// The game's own sprites, with a game-over animation of 6 steps instead of 72, and four short
/// tracks in the working directory.
void writeAssets() {
    fs::create_directories("sprites");
    for (const fs::directory_entry& e : fs::directory_iterator(ARROWBEAT_SPRITES_DIR)) {
        fs::copy_file(e.path(), fs::path("sprites") / e.path().filename());
    }
    dftest::writeFile("sprites/gameover-spr.txt",
                      "frames 3\nwidth 3\nheight 1\nslowdown 2\ncolor white\n"
                      "frame\n#1#\nframe\n#2#\nframe\n#3#\n");
    dftest::writeWav("sounds/tetris.wav", 800, WAV_RATE);
    dftest::writeWav("sounds/Travelers.wav", 800, WAV_RATE);
    dftest::writeWav("sounds/Weight of the World.wav", 800, WAV_RATE);
    dftest::writeWav("sounds/titlemusic.wav", 300, WAV_RATE);
}

/// Runs the game as main does, with df-config.txt holding the headless settings and extra.
void runGame(const std::string& extra) {
    dftest::writeFile("df-config.txt", dftest::headlessConfigText(extra));
    resetClassLevelState();
    ASSERT_TRUE(startUpGame()) << dftest::readFile("test.log");
    df::GM().run();
    df::GM().shutDown();
}

/// A whole game on the real clock with 10 ms steps, recorded: the title, song 1, a few lane keys,
/// the song's end, the game-over screen, back to the title and Q.
class GameReplay : public ::testing::Test {
protected:
    void SetUp() override {
        writeAssets();
        dftest::writeFile("keys.txt",
                          "2 press P\n3 release P\n5 press 1\n6 release 1\n"
                          "30 press Up\n31 release Up\n45 press Left\n47 release Left\n"
                          "60 press Down\n60 press Right\n62 release Down\n63 release Right\n"
                          "200 press Q\n201 release Q\n");
        runGame(
            "clock = real\nframe_time = 10\nrandom_seed = 0\ninput_script = keys.txt\n"
            "max_steps = 300\nreplay_record = game.replay\nlog_file = record.log\n");
    }

    dftest::TempDir m_dir;
};

TEST_F(GameReplay, PlaysBackTheSameGameLinesStepsAndTimes) {
    // The premise: the run reached the song's end by its music and quit from the title on Q.
    ASSERT_FALSE(messagesStartingWith("record.log", "New game over type 2").empty())
        << dftest::readFile("record.log");
    ASSERT_FALSE(messagesStartingWith("record.log", "ARROW SPAWNED AT Step: ").empty());
    ASSERT_EQ(messagesStartingWith("record.log", "GAME: shut down after "),
              std::vector<std::string>{"GAME: shut down after 201 steps"});

    runGame("frame_time = 10\nreplay_play = game.replay\nlog_file = replay.log\n");
    EXPECT_EQ(dftest::gameLines("replay.log"), dftest::gameLines("record.log"))
        << dftest::readFile("game.replay");
    EXPECT_EQ(messagesStartingWith("replay.log", "GAME: shut down after "),
              messagesStartingWith("record.log", "GAME: shut down after "));
    if (const char* keep = std::getenv("DF_RECORD_REPLAY_FIXTURE")) {
        fs::copy_file("game.replay", fs::path(keep) / "wine.replay",
                      fs::copy_options::overwrite_existing);
        dftest::writeFile(fs::path(keep) / "wine-game-lines.txt", gameLinesText("record.log"));
    }
}

// A game recorded by the Windows program under wine (fixtures/wine.replay, with the game lines of
// its log in fixtures/wine-game-lines.txt): Microsoft's rand() chose its lanes. On Windows it
// plays exactly as recorded; on Linux, whose rand() gives other lanes from the same seed, it is
// refused with one line. To record it again, in the windows build:
//   DF_RECORD_REPLAY_FIXTURE=tests/replay/fixtures ctest --preset windows -R GameReplay.Plays
TEST(GameReplayFixture, ARunRecordedUnderWinePlaysOnlyWhereRandMatches) {
    const dftest::TempDir dir;
    writeAssets();
    const fs::path fixtures = ARROWBEAT_REPLAY_FIXTURES;
    fs::copy_file(fixtures / "wine.replay", "wine.replay");
    const std::string config =
        "frame_time = 10\nreplay_play = wine.replay\nlog_file = replay.log\n";
#ifdef _WIN32
    runGame(config);
    EXPECT_EQ(gameLinesText("replay.log"), dftest::readFile(fixtures / "wine-game-lines.txt"));
#else
    dftest::writeFile("df-config.txt", dftest::headlessConfigText(config));
    resetClassLevelState();
    EXPECT_FALSE(startUpGame());
    df::GM().shutDown();
    const std::vector<std::string> lines = messagesStartingWith("replay.log", "REPLAY: ");
    ASSERT_EQ(lines.size(), 1U) << dftest::readFile("replay.log");
    EXPECT_NE(lines[0].find("wine.replay:7: recorded on a system whose rand() differs"),
              std::string::npos)
        << lines[0];
#endif
}

TEST_F(GameReplay, RecordsTheSongsEndAsTheStreamReportedIt) {
    // Streams are numbered in load order; tetris, song 1, is the fourth.
    const std::string text = dftest::readFile("game.replay");
    EXPECT_NE(text.find(" music 3 open 800000\n"), std::string::npos) << text;
    const std::vector<dftest::LogLine> log = dftest::readLog("record.log");
    int end_step = -1;
    for (const dftest::LogLine& l : log) {
        if (l.message == "New game over type 2" && end_step < 0) {
            end_step = l.step;
        }
    }
    EXPECT_NE(text.find("\n" + std::to_string(end_step) + " music 3 stopped 0\n"),
              std::string::npos)
        << "the game first saw the song stopped in step " << end_step << ":\n"
        << text;
}

/// A run recorded by an earlier build of the engine (the setup of GameReplay above, its replay and
/// its log kept in fixtures/): every later build must play it the same way, so the replay format
/// and what the engine does with it stay as they were.
TEST(ReplayFixture, ARunRecordedByAnEarlierBuildPlaysTheSame) {
    const dftest::TempDir dir;
    writeAssets();
    const fs::path fixtures = ARROWBEAT_REPLAY_FIXTURES;
    fs::copy_file(fixtures / "song-run.replay", "song-run.replay");
    runGame("frame_time = 10\nreplay_play = song-run.replay\nlog_file = replay.log\n");
    const std::string recorded_log = (fixtures / "song-run.log").string();
    ASSERT_FALSE(dftest::gameLines(recorded_log).empty());
    EXPECT_EQ(dftest::gameLines("replay.log"), dftest::gameLines(recorded_log))
        << dftest::readFile("replay.log");
    EXPECT_EQ(messagesStartingWith("replay.log", "GAME: shut down after "),
              std::vector<std::string>{"GAME: shut down after 201 steps"});
    // Written before key times were kept: they count as whole steps, and the log says so once.
    const std::vector<std::string> notes = messagesStartingWith("replay.log", "REPLAY: ");
    EXPECT_EQ(std::count_if(notes.begin(), notes.end(),
                            [](const std::string& m) {
                                return m.find("holds no key times") != std::string::npos;
                            }),
              1)
        << dftest::readFile("replay.log");
}

// show_timing on the real clock, recorded and played back: the timing lines (each hit's error
// and the run's summary) come back the same, in the same steps, with the same times. The first
// arrow spawns on the song's first beat, about 40 steps after the choice; each lane key is tapped
// twice, 8 steps apart, in its reach for a spawn anywhere from step 30 to 47, so whatever its
// lane (the C library's rand() picks it) one tap hits it.
TEST(GameReplayTiming, ARecordedRunWithShowTimingPlaysBackTheSameTimingLines) {
    const dftest::TempDir dir;
    writeAssets();
    dftest::writeFile("keys.txt",
                      "2 press P\n3 release P\n5 press 1\n6 release 1\n"
                      "58 press Left\n59 release Left\n60 press Down\n61 release Down\n"
                      "62 press Up\n63 release Up\n64 press Right\n65 release Right\n"
                      "66 press Left\n67 release Left\n68 press Down\n69 release Down\n"
                      "70 press Up\n71 release Up\n72 press Right\n73 release Right\n"
                      "200 press Q\n201 release Q\n");
    runGame(
        "clock = real\nframe_time = 10\nrandom_seed = 1\ninput_script = keys.txt\n"
        "max_steps = 300\nshow_timing = true\nreplay_record = game.replay\n"
        "log_file = record.log\n");
    const std::vector<std::string> timing = messagesStartingWith("record.log", "timing ");
    ASSERT_EQ(timing.size(), 2U) << dftest::readFile("record.log");
    EXPECT_EQ(timing.front().find("timing summary"), std::string::npos) << timing.front();
    EXPECT_EQ(timing.back().rfind("timing summary: 1 hits, ", 0), 0U) << timing.back();

    runGame(
        "frame_time = 10\nshow_timing = true\nreplay_play = game.replay\nlog_file = replay.log\n");
    EXPECT_EQ(messagesStartingWith("replay.log", "timing "), timing);
    EXPECT_EQ(dftest::gameLines("replay.log"), dftest::gameLines("record.log"))
        << dftest::readFile("game.replay");
}

}  // namespace
