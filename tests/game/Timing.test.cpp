// Each hit's timing error with show_timing: the press's stamp minus the moment the arrow's centre
// crossed its target's, the log lines, the label by the targets and the run's summary.
#include "GameHarness.h"
#include "HitTiming.h"
#include "TimingLabel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace gametest {
namespace {

struct LaneKey {
    const char* moving_type;
    df::Keyboard::Key key;
    const char* name;
};

const LaneKey LANE_KEYS[] = {
    {"LeftArrowMoving", df::Keyboard::LEFTARROW, "LEFT"},
    {"DownArrowMoving", df::Keyboard::DOWNARROW, "DOWN"},
    {"UpArrowMoving", df::Keyboard::UPARROW, "UP"},
    {"RightArrowMoving", df::Keyboard::RIGHTARROW, "RIGHT"},
};

/// Steps until the first arrow of the run spawns; returns its step and lane.
const LaneKey* stepToFirstSpawn(int& spawn_step) {
    for (int i = 0; i < 200 && spawnSteps().empty(); ++i) {
        GameRun::step();
    }
    const std::vector<int> spawns = spawnSteps();
    if (spawns.empty()) {
        ADD_FAILURE() << "no arrow spawned";
        return nullptr;
    }
    spawn_step = spawns.front();
    for (const LaneKey& lane : LANE_KEYS) {
        if (countOf(lane.moving_type) == 1) {
            return &lane;
        }
    }
    ADD_FAILURE() << "no lane has exactly one moving arrow";
    return nullptr;
}

std::vector<std::string> messagesStartingWith(const std::string& prefix) {
    std::vector<std::string> found;
    for (const dftest::LogLine& line : logLines()) {
        if (line.message.rfind(prefix, 0) == 0) {
            found.push_back(line.message);
        }
    }
    return found;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The frame dump's picture of one step.
std::string dumpedFrame(const std::string& dump, int step) {
    const std::string head = "step " + std::to_string(step) + "\n";
    const std::size_t at = dump.find(head);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t end = dump.find("\nstep ", at + head.size());
    return dump.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

struct PressCase {
    int steps_after_spawn;
    const char* error;  ///< as the log line shows it
    const char* label;
    const char* summary;
};

// Under the virtual clock a press is stamped at its step's time. The arrow's first update puts
// it at row 19.4; it crosses row 4 after 15.4 / 0.6 steps of 33 ms: 847 ms after its spawn step.
TEST(Timing, HitErrorIsThePressStampMinusTheCrossing) {
    const PressCase cases[] = {
        {26, "+11", "+11 ms late",
         "timing summary: 1 hits, median +11 ms, spread 0 ms, 0 early, 1 late"},
        {25, "-22", "-22 ms early",
         "timing summary: 1 hits, median -22 ms, spread 0 ms, 1 early, 0 late"},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.steps_after_spawn) + " steps after the spawn");
        Assets assets;
        assets.extra_config = "show_timing = true\nframe_dump = frames.txt\n";
        const GameRun game(assets);
        ASSERT_TRUE(game.started());
        GameRun::chooseSong(df::Keyboard::NUM1);
        int spawn = 0;
        const LaneKey* p_lane = stepToFirstSpawn(spawn);
        ASSERT_NE(p_lane, nullptr);
        const int press = spawn + c.steps_after_spawn;
        GameRun::stepTo(press);
        GameRun::tap(p_lane->key);
        GameRun::step();
        const std::string hit = std::string("hit ") + p_lane->name;
        EXPECT_EQ(stepsOf(hit), std::vector<int>{press});
        const std::string line = std::string("timing ") + p_lane->name + " " + c.error + " ms";
        EXPECT_EQ(stepsOf(line), std::vector<int>{press});
        EXPECT_EQ(countOf(TIMING_LABEL_TYPE), 1U);

        // The label shows for about a second (31 steps of 33 ms), then nothing.
        GameRun::stepTo(press + TimingLabel::shownSteps() + 1);
        GameRun::tap(df::Keyboard::Q);
        GameRun::step();
        EXPECT_EQ(messagesStartingWith("timing summary"), std::vector<std::string>{c.summary});
        GameRun::step(2);
        EXPECT_EQ(countOf(TIMING_LABEL_TYPE), 0U) << "the game-over screen clears the label";

        const std::string dump = fileText("frames.txt");
        EXPECT_NE(dumpedFrame(dump, press).find(c.label), std::string::npos)
            << dumpedFrame(dump, press);
        EXPECT_NE(dumpedFrame(dump, press + TimingLabel::shownSteps() - 1).find(c.label),
                  std::string::npos);
        EXPECT_EQ(dumpedFrame(dump, press + TimingLabel::shownSteps()).find(" ms "),
                  std::string::npos);
    }
}

// Without the setting nothing of it exists: no line, no label, no summary.
TEST(Timing, OffByDefault) {
    const GameRun game;
    GameRun::chooseSong(df::Keyboard::NUM1);
    int spawn = 0;
    const LaneKey* p_lane = stepToFirstSpawn(spawn);
    ASSERT_NE(p_lane, nullptr);
    GameRun::stepTo(spawn + 26);
    GameRun::tap(p_lane->key);
    GameRun::step();
    GameRun::tap(df::Keyboard::Q);
    GameRun::step();
    EXPECT_EQ(stepsOf(std::string("hit ") + p_lane->name), std::vector<int>{spawn + 26});
    EXPECT_TRUE(messagesStartingWith("timing").empty());
    EXPECT_EQ(countOf(TIMING_LABEL_TYPE), 0U);
}

struct SummaryCase {
    std::vector<int> errors;
    const char* line;
};

TEST(Timing, SummaryIsMedianAndMedianAbsoluteDeviation) {
    const SummaryCase cases[] = {
        {{}, "timing summary: 0 hits, median +0 ms, spread 0 ms, 0 early, 0 late"},
        {{-22, 11}, "timing summary: 2 hits, median -6 ms, spread 17 ms, 1 early, 1 late"},
        {{30, 10, -4, 12, 11},
         "timing summary: 5 hits, median +11 ms, spread 1 ms, 1 early, 4 late"},
        {{0, 5, 0}, "timing summary: 3 hits, median +0 ms, spread 0 ms, 0 early, 1 late"},
        {{-40, -30, -35, -31},
         "timing summary: 4 hits, median -33 ms, spread 3 ms, 4 early, 0 late"},
    };
    for (const SummaryCase& c : cases) {
        EXPECT_EQ(HitTiming::summaryLine(HitTiming::summarize(c.errors)), c.line);
    }
}

}  // namespace
}  // namespace gametest
