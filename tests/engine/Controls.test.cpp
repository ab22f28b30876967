// Key bindings and pads through the whole headless engine: a configuration file and an input
// script in, the keyboard events the game would see (and the log) out.

#include "TestSupport.h"
#include "df/EventKeyboard.h"
#include "df/GameManager.h"
#include "df/LogManager.h"
#include "df/Object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// Logs "key <step> <key> pressed|released" for every press and release, so the keys are among
/// the game's log lines (which a replay must reproduce).
class KeyJournal : public df::Object {
public:
    KeyJournal() { registerInterest(df::KEYBOARD_EVENT); }
    int eventHandler(const df::Event* p_e) override {
        const auto* k = dynamic_cast<const df::EventKeyboard*>(p_e);
        if (k == nullptr || k->getKeyboardAction() == df::KEY_DOWN) {
            return 0;
        }
        const std::string line =
            "key " + std::to_string(df::GM().getStepCount()) + " " +
            std::string(df::Keyboard::keyName(k->getKey())) +
            (k->getKeyboardAction() == df::KEY_PRESSED ? " pressed" : " released");
        df::LM().writeMessage(line);
        return 1;
    }
};

struct EngineRun {
    std::vector<std::string> keys;      ///< "<step> <key> pressed|released"
    std::vector<std::string> messages;  ///< the whole log
};

/// Starts the engine from a df-config.txt of the headless settings plus extra, with script as
/// its input script, runs steps steps and returns what happened. The caller owns the directory.
EngineRun runEngine(const std::string& extra, const std::string& script, int steps,
                    const std::string& log = "test.log") {
    dftest::writeFile("script.txt", script);
    // The headless settings name test.log; another log replaces that line, and a comment keeps
    // the line numbers the cases expect.
    std::string text = dftest::headlessConfigText("# the run\ninput_script = script.txt\n" +
                                                  std::string("max_steps = ") +
                                                  std::to_string(steps - 1) + "\n" + extra);
    const std::string default_log = "log_file = test.log\n";
    text.replace(text.find(default_log), default_log.size(), "log_file = " + log + "\n");
    dftest::writeFile("df-config.txt", text);
    EngineRun run;
    if (df::GM().startUp() != 0) {
        run.messages = dftest::logMessages(log);
        ADD_FAILURE() << "start-up failed:\n" << dftest::readFile(log);
        return run;
    }
    new KeyJournal;
    df::GM().run();
    df::GM().shutDown();
    run.messages = dftest::logMessages(log);
    for (const std::string& m : run.messages) {
        if (m.starts_with("key ")) {
            run.keys.push_back(m.substr(4));
        }
    }
    return run;
}

struct ControlsCase {
    const char* name;
    std::string config;               ///< lines after the headless settings
    std::string script;               ///< the input script
    std::vector<std::string> keys;    ///< what the game sees
    std::vector<std::string> logged;  ///< log messages expected, whole, in order
};

void PrintTo(const ControlsCase& c, std::ostream* os) { *os << c.name; }

class Controls : public testing::TestWithParam<ControlsCase> {};

/// The log messages about configuration and pads, the lines a case checks whole.
std::vector<std::string> controlLines(const std::vector<std::string>& messages) {
    std::vector<std::string> out;
    std::copy_if(
        messages.begin(), messages.end(), std::back_inserter(out),
        [](const std::string& m) { return m.starts_with("CONFIG: ") || m.starts_with("PAD: "); });
    return out;
}

TEST_P(Controls, DeliverTheBoundKeysAndLogWhatIsWrong) {
    const ControlsCase& c = GetParam();
    const dftest::TempDir dir;
    const EngineRun run = runEngine(c.config, c.script, 8);
    EXPECT_EQ(run.keys, c.keys);
    EXPECT_EQ(controlLines(run.messages), c.logged);
}

// The configuration starts after the six headless lines, so its first line is line 7; the
// input_script and max_steps lines come before it, so a case's first own line is line 10.
INSTANTIATE_TEST_SUITE_P(
    KeyBindings, Controls,
    testing::Values(
        ControlsCase{"NoBindingsEveryKeyIsItself",
                     "",
                     "0 press Left\n0 press D\n1 release D\n1 press D\n1 press D\n2 release Left\n",
                     {"0 Left pressed", "0 D pressed", "1 D released", "1 D pressed", "1 D pressed",
                      "2 Left released"},
                     {}},
        ControlsCase{"BoundKeyGivesItsEngineKeyAndNotItself",
                     "bind_Left = D\n",
                     "0 press D\n2 release D\n",
                     {"0 Left pressed", "2 Left released"},
                     {}},
        ControlsCase{"UnboundKeysStayThemselves",
                     "bind_Left = D\n",
                     "0 press F\n0 press Left\n1 release F\n1 release Left\n",
                     {"0 F pressed", "0 Left pressed", "1 F released", "1 Left released"},
                     {}},
        ControlsCase{"TwoSourcesMergeIntoOnePressAndOneRelease",
                     "bind_Left = D, F\n",
                     "0 press D\n0 press F\n1 press Left\n2 release D\n3 release Left\n"
                     "4 release F\n5 press F\n5 release F\n",
                     {"0 Left pressed", "4 Left released", "5 Left pressed", "5 Left released"},
                     {}},
        ControlsCase{"SwappedKeys",
                     "bind_Left = Right\nbind_Right = Left\n",
                     "0 press Left\n1 press Right\n",
                     {"0 Right pressed", "1 Left pressed"},
                     {}},
        ControlsCase{"NumberPad",
                     "bind_Left = Numpad4\nbind_Down = Numpad5, Numpad2\n"
                     "bind_Up = Numpad8\nbind_Right = Numpad6\n",
                     "0 press Numpad4\n0 press Numpad2\n1 press Numpad5\n1 press Numpad8\n"
                     "2 release Numpad2\n3 release Numpad5\n",
                     {"0 Left pressed", "0 Down pressed", "1 Up pressed", "3 Down released"},
                     {}},
        ControlsCase{"AKeyNamedForTwoEngineKeys",
                     "bind_Left = D\nbind_Right = D, K\n",
                     "0 press D\n0 press K\n",
                     {"0 Left pressed", "0 K pressed"},
                     {"CONFIG: df-config.txt:11: bind_Right: D is already bound to Left"}},
        ControlsCase{"AnUnknownKeyName",
                     "bind_Left = D, Dee\nbind_Lefty = F\n",
                     "0 press D\n0 press F\n",
                     {"0 D pressed", "0 F pressed"},
                     {"CONFIG: df-config.txt:10: bind_Left: unknown key 'Dee'",
                      "CONFIG: df-config.txt:11: unknown key 'bind_Lefty' (bind_ is followed by a "
                      "key's name, "
                      "such as Left)"}},
        ControlsCase{"AnEmptyList",
                     "bind_Left =\n",
                     "0 press Left\n",
                     {"0 Left pressed"},
                     {"CONFIG: df-config.txt:10: bind_Left needs at least one key"}},
        ControlsCase{"TheEnginesKeyNeverReachesTheGameHeadless",
                     "",
                     // F11 first in its step, then a lane key that must be the step's first key.
                     "0 press F11\n0 press Left\n0 release F11\n1 release Left\n2 press F11\n",
                     {"0 Left pressed", "1 Left released"},
                     {}},
        ControlsCase{"TheFocusLostForgetsEveryHolder",
                     "bind_Left = D, F\n",
                     // No script line loses the focus; a close ends the run with keys held.
                     "0 press D\n1 release D\n2 press F\n3 close\n",
                     {"0 Left pressed", "1 Left released", "2 Left pressed"},
                     {}}),
    [](const testing::TestParamInfo<ControlsCase>& param_info) {
        return std::string(param_info.param.name);
    });

// Up on the D-pad as SFML reports it: -100 on Linux, +100 on Windows (the engine maps each).
#ifdef _WIN32
const std::string POV_UP = "100";
const std::string POV_DOWN = "-100";
#else
const std::string POV_UP = "-100";
const std::string POV_DOWN = "100";
#endif

INSTANTIATE_TEST_SUITE_P(
    Pads, Controls,
    testing::Values(
        ControlsCase{"DpadDrivesTheArrows",
                     "",
                     "0 pad 0 axis POVX -100\n1 pad 0 axis POVX 0\n1 pad 0 axis POVY " + POV_UP +
                         "\n2 pad 0 axis POVY " + POV_DOWN +
                         "\n3 pad 0 axis POVX 100\n4 pad 0 axis POVY 0\n",
                     {"0 Left pressed", "1 Left released", "1 Up pressed", "2 Up released",
                      "2 Down pressed", "3 Right pressed", "4 Down released"},
                     {"PAD: pad 0 connected"}},
        ControlsCase{"StickPressesBeyondHalfAndReleasesBelowThirtyPercent",
                     "",
                     "0 pad 1 axis X 50\n1 pad 1 axis X 51\n2 pad 1 axis X 31\n"
                     "3 pad 1 axis X 45\n4 pad 1 axis X 29\n5 pad 1 axis X 60\n"
                     "6 pad 1 axis X -60\n7 pad 1 axis Y -70\n",
                     {"1 Right pressed", "4 Right released", "5 Right pressed", "6 Right released",
                      "6 Left pressed", "7 Up pressed"},
                     {"PAD: pad 1 connected"}},
        ControlsCase{"OtherAxesAndButtonsDoNothingUnbound",
                     "",
                     "0 pad 0 axis U 100\n0 pad 0 axis Z -100\n0 pad 0 press button 0\n",
                     {},
                     {"PAD: pad 0 connected"}},
        ControlsCase{"BoundButtonsAndAxes",
                     "pad_Left = button 3\npad_Return = button 9, axis R+\npad_Up = axis POVX+\n",
                     "0 pad 0 press button 3\n1 pad 0 release button 3\n2 pad 0 press button 9\n"
                     "3 pad 0 axis R 80\n4 pad 0 release button 9\n5 pad 0 axis R 0\n"
                     "6 pad 0 axis POVX 100\n",
                     // POVX+ was bound to Up, so it no longer drives Right.
                     {"0 Left pressed", "1 Left released", "2 Return pressed", "5 Return released",
                      "6 Up pressed"},
                     {"PAD: pad 0 connected"}},
        ControlsCase{
            "ABoundButtonTakesTheStepsFirstEventLikeAKey",
            "pad_Left = button 3\n",
            "4 pad 0 press button 3\n4 press Right\n5 press Up\n5 pad 0 release button 3\n",
            {"4 Left pressed", "4 Right pressed", "5 Up pressed", "5 Left released"},
            {"PAD: pad 0 connected"}},
        ControlsCase{"PadsAndKeysMergeOnOneKey",
                     "",
                     "0 press Left\n0 pad 0 axis POVX -100\n0 pad 1 axis X -90\n"
                     "1 release Left\n2 pad 0 axis POVX 0\n3 pad 1 axis X 0\n",
                     {"0 Left pressed", "3 Left released"},
                     {"PAD: pad 0 connected", "PAD: pad 1 connected"}},
        ControlsCase{"RemovingAPadReleasesWhatItHeld",
                     "pad_Space = button 2\n",
                     "0 pad 2 connect\n1 pad 2 press button 2\n1 pad 2 axis POVX 100\n"
                     "1 press Up\n2 pad 2 axis Y 90\n3 pad 2 remove\n4 pad 2 press button 2\n",
                     {"1 Space pressed", "1 Right pressed", "1 Up pressed", "2 Down pressed",
                      // Buttons first, then the axes in their order (Y before POVX).
                      "3 Space released", "3 Down released", "3 Right released", "4 Space pressed"},
                     {"PAD: pad 2 connected", "PAD: pad 2 removed", "PAD: pad 2 connected"}},
        ControlsCase{"ConnectingAgainReleasesWhatThePadHeld",
                     "pad_Space = button 2\n",
                     "0 pad 0 axis X -100\n0 pad 0 press button 2\n2 pad 0 connect\n"
                     "4 pad 0 axis X 0\n4 pad 0 release button 2\n5 press Left\n"
                     "6 release Left\n6 pad 0 press button 2\n",
                     // The keyboard's Left is its own again once the pad let go.
                     {"0 Left pressed", "0 Space pressed", "2 Space released", "2 Left released",
                      "5 Left pressed", "6 Left released", "6 Space pressed"},
                     {"PAD: pad 0 connected", "PAD: pad 0 connected"}},
        ControlsCase{"PadLogNamesEachButtonOnItsFirstPress",
                     "pad_log = true\npad_Left = button 3\n",
                     "0 pad 0 press button 7\n1 pad 0 release button 7\n2 pad 0 press button 7\n"
                     "3 pad 0 press button 3\n4 pad 1 press button 7\n",
                     {"3 Left pressed"},
                     {"PAD: pad 0 connected", "PAD: pad 0 button 7 pressed (not bound)",
                      "PAD: pad 0 button 3 pressed (drives Left)", "PAD: pad 1 connected",
                      "PAD: pad 1 button 7 pressed (not bound)"}},
        ControlsCase{"ABadPadLineIsIgnored",
                     "pad_Left = button 3\npad_Right = button 3\n",
                     "0 pad 0 press button 3\n",
                     {"0 Left pressed"},
                     {"CONFIG: df-config.txt:11: pad_Right: button 3 is already bound to Left",
                      "PAD: pad 0 connected"}}),
    [](const testing::TestParamInfo<ControlsCase>& param_info) {
        return std::string(param_info.param.name);
    });

// A replay holds the keys the game saw, after the bindings: played with other bindings, or
// none, it gives the same run.
TEST(ControlsReplay, PlaysTheSameWhateverTheBindingsAtPlayback) {
    const dftest::TempDir dir;
    const std::string script =
        "1 press D\n3 release D\n4 pad 0 press button 5\n6 pad 0 release button 5\n"
        "7 pad 0 axis POVX -100\n9 pad 0 axis POVX 0\n";
    const EngineRun recorded = runEngine(
        "bind_Left = D\npad_Up = button 5\nreplay_record = run.replay\n", script, 12, "record.log");
    ASSERT_EQ(recorded.keys,
              (std::vector<std::string>{"1 Left pressed", "3 Left released", "4 Up pressed",
                                        "6 Up released", "7 Left pressed", "9 Left released"}));
    const std::string replay = dftest::readFile("run.replay");
    // No pad event is in it: only the keys the pads drove, and the lines the pads logged.
    std::string without_log_lines;
    std::istringstream lines(replay);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" log PAD: ") == std::string::npos) {
            without_log_lines += line + "\n";
        }
    }
    EXPECT_EQ(without_log_lines.find("pad"), std::string::npos) << replay;
    EXPECT_NE(replay.find("\n4 log PAD: pad 0 connected\n"), std::string::npos) << replay;
    for (const std::string& playback_bindings :
         {std::string(), std::string("bind_Left = F\nbind_Right = D\npad_Down = button 5\n")}) {
        const EngineRun played =
            runEngine(playback_bindings + "replay_play = run.replay\n", "", 12, "play.log");
        EXPECT_EQ(played.keys, recorded.keys) << playback_bindings;
        EXPECT_EQ(dftest::gameLines("play.log"), dftest::gameLines("record.log"))
            << playback_bindings;
    }
}

/// The log lines a replay must repeat, with their steps and times: all but the start-up and
/// shut-down lines about the platform.
std::vector<std::string> repeatedLines(const std::string& log) {
    std::vector<std::string> out;
    std::istringstream in(dftest::readFile(log));
    for (std::string line; std::getline(in, line);) {
        bool platform = false;
        for (const char* prefix : {"GAME: ", "CONFIG: ", "DISPLAY: ", "INPUT: ", "AUDIO: ",
                                   "REPLAY: ", "SFML: ", "pacing: "}) {
            platform = platform || line.find(std::string("  ") + prefix) != std::string::npos;
        }
        if (!platform) {
            out.push_back(line);
        }
    }
    return out;
}

// The pads' lines are the run's, not the platform's: a replay writes them again in their steps,
// at their times, and the readings after them stay in place on the real clock.
TEST(ControlsReplay, RepeatsThePadsLogLinesInTheirStepsAndPlaces) {
    const dftest::TempDir dir;
    const std::string script =
        "1 pad 0 connect\n2 pad 0 press button 7\n2 press D\n3 pad 1 axis X -90\n"
        "5 pad 0 remove\n6 pad 0 connect\n6 pad 1 connect\n8 pad 1 remove\n";
    const EngineRun recorded =
        runEngine("clock = real\nframe_time = 5\npad_log = true\nreplay_record = run.replay\n",
                  script, 11, "record.log");
    const std::vector<std::string> pads = controlLines(recorded.messages);
    ASSERT_EQ(pads, (std::vector<std::string>{
                        "PAD: pad 0 connected", "PAD: pad 0 button 7 pressed (not bound)",
                        "PAD: pad 1 connected", "PAD: pad 0 removed", "PAD: pad 0 connected",
                        "PAD: pad 1 connected", "PAD: pad 1 removed"}));
    const EngineRun played =
        runEngine("frame_time = 5\nreplay_play = run.replay\n", "", 11, "play.log");
    EXPECT_EQ(controlLines(played.messages), pads);
    EXPECT_EQ(repeatedLines("play.log"), repeatedLines("record.log"));
}

}  // namespace
