/*
 * Starts, steps and stops the shared game manager and checks its return values, its state and the
 * log it leaves. The tests cover how start-up weighs defaults, the configuration file and
 * environment variables, how it fails, how the loop ends and how the virtual clock moves. A
 * TempDir comes first in every test, since inputs and logs go by relative names. The manager is
 * one shared object, so a successful start is followed by shutDown before the next one. The log is
 * mostly read after shutDown; the bad-offset test and the last test read it without, because there
 * the lines must already be in the file.
 */
#include "df/GameManager.h"

#include "TestSupport.h"
#include "df/DisplayManager.h"
#include "df/EventStep.h"
#include "df/LogManager.h"
#include "df/Object.h"
#include "df/WorldManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using dftest::headlessConfig;
using dftest::headlessConfigText;
using dftest::logMessages;
using dftest::TempDir;
using dftest::writeFile;

using dftest::ScopedEnv;

// Matches a substring anywhere in a line, so a test names only the telling part of a message. An
// empty list gives false: an EXPECT_FALSE on it also passes when the log has no lines.
bool anyContains(const std::vector<std::string>& lines, const std::string& needle) {
    return std::ranges::any_of(
        lines, [&](const std::string& l) { return l.find(needle) != std::string::npos; });
}

TEST(GameManagerStartUp, ReadsTheConfigurationFileAndSetsBoundaryAndView) {
    TempDir dir;
    writeFile("df-config.txt", headlessConfigText("window_horizontal_chars = 40\n"
                                                  "window_vertical_chars = 10\nframe_time = 20\n"));
    ASSERT_EQ(df::GM().startUp(), 0);
    // The boundary takes its size from the window's characters, 40 by 10, with its corner at the
    // origin, and the view starts out equal to it.
    EXPECT_EQ(df::WM().getBoundary(), df::Box(df::Vector(0, 0), 40, 10));
    EXPECT_EQ(df::WM().getView(), df::WM().getBoundary());
    EXPECT_EQ(df::GM().getFrameTime(), 20);
    EXPECT_EQ(df::DM().getHorizontal(), 40);
    EXPECT_FALSE(df::GM().getGameOver());
    // Start-up itself runs no step, so the first step is number 0.
    EXPECT_EQ(df::GM().getStepCount(), 0);
    df::GM().shutDown();
}

// The engine's own defaults, or a game's given at start-up; the file's lines win over either.
TEST(GameManagerStartUp, AGamesDefaultsComeBeforeTheConfigurationFile) {
    struct Case {
        const char* name;
        bool game_defaults;
        const char* file;
        const char* title;
        int frame_time;
    };
    const Case cases[] = {
        {"engine's", false, "", "df", 33},
        {"game's", true, "", "my game", 20},
        {"file over game's", true, "window_title = from file\nframe_time = 25\n", "from file", 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeFile("df-config.txt", headlessConfigText(c.file));
        // Filled in for every case but handed over only when game_defaults is set: the first row
        // expects "df" and 33 although "my game" and 20 stand ready here.
        df::Configuration defaults;
        defaults.window_title = "my game";
        defaults.frame_time = 20;
        ASSERT_EQ(c.game_defaults ? df::GM().startUpWithDefaults(defaults) : df::GM().startUp(), 0);
        EXPECT_EQ(df::GM().getConfiguration().window_title, c.title);
        EXPECT_EQ(df::GM().getFrameTime(), c.frame_time);
        df::GM().shutDown();
    }
}

TEST(GameManagerStartUp, ConfigurationProblemsAreLoggedWithFileAndLine) {
    TempDir dir;
    writeFile("cfg.txt", headlessConfigText("frame_time = fast\nbogus = 1\n"));
    const ScopedEnv env("DF_CONFIG", "cfg.txt");
    ASSERT_EQ(df::GM().startUp(), 0);
    // The unreadable value is dropped and the engine's default of 33 stays; neither problem stops
    // the start-up.
    EXPECT_EQ(df::GM().getFrameTime(), 33);
    df::GM().shutDown();
    const auto lines = logMessages("test.log");
    EXPECT_TRUE(anyContains(lines, "cfg.txt:7:")) << dftest::readFile("test.log");
    EXPECT_TRUE(anyContains(lines, "cfg.txt:8:"));
    EXPECT_TRUE(anyContains(lines, "bogus"));
}

// A bad offset would put every song off the beat, so unlike other bad values it stops the run.
TEST(GameManagerStartUp, ABadAudioOffsetStopsTheStartUpWithOneConfigLine) {
    // The range is -500 to 500: the first two values are one past each end, and the others are not
    // whole numbers.
    for (const char* value : {"501", "-501", "soon", "3.5", ""}) {
        // A new folder for each value keeps one start-up's log lines out of the next one's count.
        TempDir dir;
        writeFile("df-config.txt",
                  headlessConfigText(std::string("audio_offset = ") + value + "\n"));
        EXPECT_EQ(df::GM().startUp(), -1) << value;
        EXPECT_FALSE(df::GM().isStarted());
        const auto lines = logMessages("test.log");
        // Counts the lines that begin with the prefix. The count must be exact, so a bad offset
        // reported twice fails too.
        const auto config_lines =
            std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("CONFIG:", 0) == 0; });
        EXPECT_EQ(config_lines, 1) << dftest::readFile("test.log");
        EXPECT_TRUE(anyContains(lines, "CONFIG: df-config.txt:7: audio_offset must be"))
            << dftest::readFile("test.log");
    }
}

TEST(GameManagerStartUp, AGoodAudioOffsetStartsTheRun) {
    // Both ends of the range are allowed, and so is the word auto.
    for (const char* value : {"-500", "500", "auto", "0"}) {
        TempDir dir;
        writeFile("df-config.txt",
                  headlessConfigText(std::string("audio_offset = ") + value + "\n"));
        EXPECT_EQ(df::GM().startUp(), 0) << value;
        df::GM().shutDown();
        EXPECT_FALSE(anyContains(logMessages("test.log"), "CONFIG:")) << value;
    }
}

TEST(GameManagerStartUp, LogEnvironmentVariableOverridesTheConfiguration) {
    TempDir dir;
    const ScopedEnv env("DF_LOG", "other.log");
    ASSERT_EQ(df::GM().startUp(headlessConfig()), 0);
    df::GM().shutDown();
    // The override must act before the log is opened: the configured file may not even be created.
    EXPECT_FALSE(std::filesystem::exists("test.log"));
    EXPECT_TRUE(anyContains(logMessages("other.log"), "GAME: starting"));
}

struct FontCase {
    // Also becomes the end of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    const char* font_text;  ///< null: no file at all
};

class FontFailure : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontFailure, StartUpFailsWithALogLineInEveryDisplayMode) {
    TempDir dir;
    df::Configuration config = headlessConfig();
    config.font_file = "df-font.ttf";
    // With null the setting still names a font, but nothing is written, so start-up meets a
    // missing file.
    if (GetParam().font_text != nullptr) {
        writeFile("df-font.ttf", GetParam().font_text);
    }
    EXPECT_EQ(df::GM().startUp(config), -1);
    // The log stays open after a failed start, so the caller can still report it.
    EXPECT_GE(df::LM().writeLog("caller's line"), 0);
    df::GM().shutDown();
    const auto lines = logMessages("test.log");
    EXPECT_TRUE(anyContains(lines, "df-font.ttf"));
    EXPECT_TRUE(anyContains(lines, "caller's line"));
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontFailure,
                         ::testing::Values(FontCase{"missing", nullptr}, FontCase{"empty", ""},
                                           FontCase{"not_a_font", "hello, I am text\n"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(GameManagerStartUp, AnUnwritableLogFailsStartUpCleanly) {
    TempDir dir;
    df::Configuration config = headlessConfig();
    // The new folder has no such subfolders, so the log cannot be opened and the reason has to
    // reach stderr instead.
    config.log_file = "no/such/folder/x.log";
    testing::internal::CaptureStderr();
    EXPECT_EQ(df::GM().startUp(config), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    df::GM().shutDown();
    EXPECT_NE(err.find("no/such/folder/x.log"), std::string::npos);
}

TEST(GameManagerStartUp, RandomSeedSettingControlsTheGenerator) {
    TempDir dir;
    df::Configuration config = headlessConfig();
    config.random_seed = 42;
    ASSERT_EQ(df::GM().startUp(config), 0);
    const int first = std::rand();
    df::GM().shutDown();
    // Starting again with the same seed must give the same first number, so start-up has to reseed
    // each time.
    ASSERT_EQ(df::GM().startUp(config), 0);
    EXPECT_EQ(std::rand(), first);
    EXPECT_EQ(df::GM().getSeed(), 42);
    df::GM().shutDown();
    // Notes the first number after seed 7, then seeds with 7 again. Getting that number after
    // start-up shows that -1 neither reseeds the generator nor draws from it.
    std::srand(7);
    const int after7 = std::rand();
    std::srand(7);
    config.random_seed = -1;  // leave it alone
    ASSERT_EQ(df::GM().startUp(config), 0);
    EXPECT_EQ(std::rand(), after7);
    df::GM().shutDown();
}

/// Sets the game-over flag in the step event of a chosen step.
class Quitter : public df::Object {
public:
    explicit Quitter(int at) : m_at(at) { registerInterest(df::STEP_EVENT); }
    int eventHandler(const df::Event* p_e) override {
        // During the step event the count is still the number of the running step, so 3 means the
        // fourth step.
        if (p_e->getType() == df::STEP_EVENT && df::GM().getStepCount() == m_at) {
            df::GM().setGameOver();
        }
        return 0;
    }
    int draw() override {
        ++draws;
        return 0;
    }
    int draws = 0;

private:
    int m_at;
};

TEST(GameManagerLoop, RunCompletesTheStepInWhichGameOverIsSet) {
    TempDir dir;
    ASSERT_EQ(df::GM().startUp(headlessConfig()), 0);
    // Made before run, so it takes part from step 0 and its draws count every step.
    auto* q = new Quitter(3);
    df::GM().run();
    EXPECT_EQ(q->draws, 4);  // steps 0..3, the last one drawn too
    EXPECT_EQ(df::GM().getStepCount(), 4);
    df::GM().shutDown();
}

TEST(GameManagerLoop, MaxStepsEndsTheRunAtTheEndOfThatStep) {
    TempDir dir;
    df::Configuration config = headlessConfig();
    // This is the number of the last step, not how many run: steps are counted from 0, so 5 gives
    // six.
    config.max_steps = 5;
    ASSERT_EQ(df::GM().startUp(config), 0);
    df::GM().run();
    EXPECT_EQ(df::GM().getStepCount(), 6);  // steps 0..5 ran
    df::GM().shutDown();
}

TEST(GameManagerLoop, VirtualClockAdvancesExactlyOneFramePerStepAndLogsIt) {
    TempDir dir;
    df::Configuration config = headlessConfig();
    config.frame_time = 25;
    ASSERT_EQ(df::GM().startUp(config), 0);
    const int64_t t0 = df::GM().getTime();
    for (int i = 0; i < 40; ++i) {
        df::GM().step();
    }
    // A frame of 25 ms is 25000 microseconds, so 40 steps make 1000000, the 1.0 seconds expected
    // in the log line below.
    EXPECT_EQ(df::GM().getTime() - t0, 40 * 25000);
    df::LM().writeLog("hello %d", 7);
    df::GM().shutDown();
    const auto lines = dftest::readLog("test.log");
    // Without this flag the test would pass when the line is missing, as the checks in the loop
    // would not run.
    bool found = false;
    for (const auto& l : lines) {
        if (l.message == "hello 7") {
            found = true;
            EXPECT_EQ(l.step, 40);
            EXPECT_DOUBLE_EQ(l.seconds, 1.0);
        }
    }
    EXPECT_TRUE(found);
}

// A step's time takes no clock reading: it comes from the readings of the step before (the
// first one, plus a frame), or from the step before's time when that step read nothing.
TEST(GameManagerLoop, StepTimeFollowsTheStepsWithoutReadingTheClock) {
    TempDir dir;
    df::Configuration config = headlessConfig();
    config.frame_time = 25;
    ASSERT_EQ(df::GM().startUp(config), 0);
    std::vector<int64_t> times;
    // Only steps 0 and 2 read the clock. Step 1 is then the reading 0 plus 25000; step 2 follows
    // from step 1's own time, 25000 plus 25000; step 3 again comes from a reading, and the value
    // after the loop from step 3's time.
    for (int i = 0; i < 4; ++i) {
        times.push_back(df::GM().getStepTime());
        if (i % 2 == 0) {
            (void)df::GM().getTime();
        }
        df::GM().step();
    }
    times.push_back(df::GM().getStepTime());
    df::GM().shutDown();
    EXPECT_EQ(times, (std::vector<int64_t>{0, 25000, 50000, 75000, 100000}));
}

// Start-up wrote its lines into the log's buffer, and the game turned flushing on only after it:
// when SFML aborted the process during start-up, the log file was left empty. Every start-up line
// must be in the file by the time it is written; after start-up the flushing is the game's choice.
TEST(StartUpLog, EachLineIsInTheFileAsSoonAsItIsWritten) {
    const dftest::TempDir dir;
    // An unknown key gives a configuration line too, written at the start.
    dftest::writeFile("df-config.txt", dftest::headlessConfigText("no_such_key = 1\n"));
    ASSERT_EQ(df::GM().startUp(), 0);
    // Read behind the log's back: nothing has flushed it since start-up.
    const std::vector<dftest::LogLine> lines = dftest::readLog("test.log");
    const auto has = [&lines](const std::string& start) {
        return std::any_of(lines.begin(), lines.end(), [&start](const dftest::LogLine& l) {
            return l.message.rfind(start, 0) == 0;
        });
    };
    EXPECT_TRUE(has("CONFIG: df-config.txt:7: unknown key 'no_such_key'"));
    EXPECT_TRUE(has("GAME: starting: display headless"));
    // Start-up may not leave its own flushing switched on; the two checks above would not notice
    // if it did.
    EXPECT_FALSE(df::LM().getFlush());
    // Comes after the log was read: closing down first could write out buffered lines and hide a
    // start-up that did not flush.
    df::GM().shutDown();
}

}  // namespace
