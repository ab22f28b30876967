// Whole calibration runs: the program started headless with the virtual clock and simulated
// audio, driven by an input script, writing (or refusing to write) the configuration file.
#include "SyncScreen.h"
#include "SyncStartUp.h"
#include "TestSupport.h"
#include "df/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int FRAME_MS = 10;
constexpr int BEAT_STEPS = static_cast<int>(BEAT_PERIOD_US / 1000) / FRAME_MS;

/// An input script built step by step: taps of a key (press, release in the next step).
class Script {
public:
    void tap(int step, const char* key) {
        m_text << step << " press " << key << "\n" << step + 1 << " release " << key << "\n";
        m_last = step + 1;
    }
    /// Return at start, then Space on beats 1 to 32, each off its beat by the next lag (in steps,
    /// taken in turn). Returns the step after the round.
    int round(int start, const std::vector<int>& lags) {
        tap(start, "Return");
        for (int beat = 1; beat <= PRESSES_PER_ROUND; ++beat) {
            tap(start + beat * BEAT_STEPS + lags[static_cast<std::size_t>(beat - 1) % lags.size()],
                "Space");
        }
        return m_last + 5;
    }
    [[nodiscard]] std::string text() const { return m_text.str(); }
    [[nodiscard]] int last() const { return m_last; }

private:
    std::ostringstream m_text;
    int m_last = 0;
};

/// The run's own settings: headless, 10 ms steps, the script, and an end after it.
std::string runSettings(const Script& script) {
    return dftest::headlessConfigText(
        "frame_time = " + std::to_string(FRAME_MS) +
        "\ninput_script = script.txt\nmax_steps = " + std::to_string(script.last() + 10) + "\n");
}

/// Runs the program in the current directory with the script until it ends (or ten more steps).
/// before: lines ahead of the run's own settings; the configuration file is config (DF_CONFIG) or,
/// when empty, df-config.txt in the working directory.
void runSync(const Script& script, const std::string& config, const std::string& before = "") {
    dftest::writeWav("sounds/click.wav", 20'000, 1000);
    dftest::writeFile("script.txt", script.text());
    dftest::writeFile(config.empty() ? "df-config.txt" : config, before + runSettings(script));
    const dftest::ScopedEnv df_config("DF_CONFIG", config);
    ASSERT_TRUE(startUpSync());
    df::GM().run();
    df::GM().shutDown();
}

bool logged(const std::string& message) {
    const std::vector<std::string> messages = dftest::logMessages("test.log");
    return std::ranges::find(messages, message) != messages.end();
}

TEST(SyncRun, LateOnEveryClickAndOnTimeWithTheMarkerWritesForty) {
    const dftest::TempDir dir;
    Script script;
    const int marker = script.round(5, {4});  // 40 ms late on every click
    script.tap(script.round(marker, {0}) + 3, "Y");
    const std::string mine = "# my own settings\nmusic_volume = 80\n\n# audio_offset = 99\n";
    runSync(script, "player.txt", mine);
    EXPECT_EQ(dftest::readFile("player.txt"), mine + runSettings(script) + "audio_offset = 40\n");
    EXPECT_TRUE(
        logged("SYNC: sound round: median error +40.0 ms, spread 0.0 ms (median absolute "
               "deviation) over 32 presses"));
    EXPECT_TRUE(
        logged("SYNC: marker round: median error +0.0 ms, spread 0.0 ms (median absolute "
               "deviation) over 32 presses"));
    EXPECT_TRUE(logged("SYNC: wrote audio_offset = 40 to player.txt"));
}

// The hands' own lag is the same in both rounds and drops out; the existing line is replaced.
TEST(SyncRun, TheOffsetIsTheDifferenceOfTheRounds) {
    const dftest::TempDir dir;
    Script script;
    const int marker = script.round(5, {9, 7, 8});   // 80 ms late, give or take 10
    script.tap(script.round(marker, {3}) + 3, "Y");  // 30 ms late with the marker alone
    runSync(script, "player.txt", "audio_offset = 0\n# after\n");
    EXPECT_EQ(dftest::readFile("player.txt"), "audio_offset = 50\n# after\n" + runSettings(script));
}

// An offset in force starts the click track that far in, so the clicks come that much earlier:
// presses 10 ms late with 30 ms in force are 40 ms of delay in all, and 40 replaces the 30.
TEST(SyncRun, CountsTheOffsetInForce) {
    const dftest::TempDir dir;
    Script script;
    const int marker = script.round(5, {1});
    script.tap(script.round(marker, {0}) + 3, "Y");
    runSync(script, "player.txt", "audio_offset = 30\n");
    EXPECT_EQ(dftest::readFile("player.txt"), "audio_offset = 40\n" + runSettings(script));
}

TEST(SyncRun, WithAutoInForceItMeasuresButWritesNothing) {
    const dftest::TempDir dir;
    Script script;
    const int marker = script.round(5, {4});
    script.tap(script.round(marker, {0}) + 3, "Y");
    runSync(script, "player.txt", "audio_offset = auto\n");
    EXPECT_EQ(dftest::readFile("player.txt"), "audio_offset = auto\n" + runSettings(script));
    EXPECT_TRUE(logged("SYNC: audio_offset auto is in force: measuring only"));
    EXPECT_TRUE(logged("SYNC: audio offset 40 ms"));
    EXPECT_FALSE(logged("SYNC: wrote audio_offset = 40 to player.txt"));
}

TEST(SyncRun, AScatterIsRefusedAndNothingIsWritten) {
    const dftest::TempDir dir;
    Script script;
    const int after = script.round(5, {6, -6});  // 60 ms late, then 60 ms early, in turn
    script.tap(after, "Return");  // a second sound round is offered, not the marker round
    script.tap(after + 10, "Y");
    runSync(script, "player.txt");
    const std::string written = dftest::readFile("player.txt");
    EXPECT_EQ(written.find("audio_offset"), std::string::npos);
    EXPECT_TRUE(logged("SYNC: spread above 25 ms, round not used"));
    const std::vector<std::string> messages = dftest::logMessages("test.log");
    EXPECT_EQ(std::ranges::count(messages, std::string("SYNC: sound round started")), 2);
    EXPECT_EQ(std::ranges::count(messages, std::string("SYNC: marker round started")), 0);
    EXPECT_FALSE(std::ranges::any_of(messages, [](const std::string& m) {
        return m.starts_with("SYNC: wrote") || m.starts_with("SYNC: audio offset");
    }));
}

#ifndef _WIN32
TEST(SyncRun, CreatesThePlayersFileUnderXdgConfigHome) {
    const dftest::TempDir dir;
    const dftest::ScopedEnv xdg("XDG_CONFIG_HOME", (dir.path() / "xdg").string());
    Script script;
    const int marker = script.round(5, {4});
    script.tap(script.round(marker, {0}) + 3, "Y");
    runSync(script, "");
    EXPECT_EQ(dftest::readFile("xdg/arrowbeat/df-config.txt"), "audio_offset = 40\n");
}
#endif

}  // namespace
