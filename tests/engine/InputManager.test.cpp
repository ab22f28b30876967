/*
 * Runs the engine on queued and scripted input and checks what objects receive, step by step. A
 * KeyRecorder turns keyboard events into journal lines; the key tests queue input for numbered
 * steps, advance the engine and compare the whole journal, so a missing, extra or reordered event
 * fails. The fixture tests advance with steps(), while the script tests call startUp themselves,
 * since it takes the configuration that names the script. The last test compares a dump of drawn
 * frames instead.
 */
#include "df/InputManager.h"

#include "TestSupport.h"
#include "df/EventKeyboard.h"
#include "df/GameManager.h"
#include "df/Object.h"
#include "df/ResourceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using dftest::headlessConfig;
using dftest::TempDir;
using dftest::writeFile;

/// Records "<step> <key> <action>" for every keyboard event, with " at <time in ms>" when asked.
class KeyRecorder : public df::Object {
public:
    // Keeps a reference to the caller's journal, not a copy, so the vector has to stay alive for
    // as long as this object can receive events.
    explicit KeyRecorder(std::vector<std::string>& journal, bool with_time = false)
        : m_journal(journal), m_with_time(with_time) {
        registerInterest(df::KEYBOARD_EVENT);
    }
    int eventHandler(const df::Event* p_e) override {
        const auto* k = dynamic_cast<const df::EventKeyboard*>(p_e);
        if (k == nullptr) {
            return 0;
        }
        // Indexed by the action's enum value, so the order has to match it: pressed is 0, released
        // 1, down 2.
        static constexpr const char* ACTIONS[] = {"pressed", "released", "down"};
        std::string line = std::to_string(df::GM().getStepCount()) + " " +
                           std::string(df::Keyboard::keyName(k->getKey())) + " " +
                           ACTIONS[k->getKeyboardAction()];
        if (m_with_time) {
            // The event time is in microseconds and integer division drops the rest: 66000 becomes
            // "at 66".
            line += " at " + std::to_string(k->getTime() / 1000);
        }
        m_journal.push_back(std::move(line));
        return 1;
    }

private:
    std::vector<std::string>& m_journal;
    bool m_with_time;
};

class InputManagerTest : public dftest::HeadlessEngineTest {
protected:
    std::vector<std::string> m_journal;
};

// Q is pushed before Left and its press is reported first, but the down events follow key codes,
// so Left comes before Q. The tap of 1 gives no down event because the key is up again before the
// held keys are reported. A released key gets no down event in the step of its release, and step 4
// adds nothing.
TEST_F(InputManagerTest, PressesAndReleasesInOrderThenHeldKeysInKeyOrder) {
    new KeyRecorder(m_journal);
    df::IM().pushKey(0, df::Keyboard::Q, df::KEY_PRESSED);
    df::IM().pushKey(0, df::Keyboard::LEFTARROW, df::KEY_PRESSED);
    df::IM().pushKey(1, df::Keyboard::NUM1, df::KEY_PRESSED);
    df::IM().pushKey(1, df::Keyboard::NUM1, df::KEY_RELEASED);  // a tap within one step
    df::IM().pushKey(2, df::Keyboard::Q, df::KEY_RELEASED);
    df::IM().pushKey(3, df::Keyboard::LEFTARROW, df::KEY_RELEASED);
    steps(5);
    const std::vector<std::string> expected = {
        "0 Q pressed",  "0 Left pressed", "0 Left down",    "0 Q down",  // Left 4 before Q 52
        "1 1 pressed",  "1 1 released",   "1 Left down",    "1 Q down",
        "2 Q released", "2 Left down",    "3 Left released"};
    EXPECT_EQ(m_journal, expected);
}

// Both the press and the release of F11 are swallowed, and no down event appears for it either.
// Left, pushed in the same step, shows that other keys still get through.
TEST_F(InputManagerTest, APushedF11NeverReachesTheGame) {
    new KeyRecorder(m_journal);
    df::IM().pushKey(0, df::Keyboard::F11, df::KEY_PRESSED);
    df::IM().pushKey(0, df::Keyboard::LEFTARROW, df::KEY_PRESSED);
    df::IM().pushKey(1, df::Keyboard::F11, df::KEY_RELEASED);
    steps(2);
    EXPECT_EQ(m_journal,
              (std::vector<std::string>{"0 Left pressed", "0 Left down", "1 Left down"}));
}

TEST_F(InputManagerTest, MainKeyboardAndNumpadDigitsStayDistinct) {
    new KeyRecorder(m_journal);
    df::IM().pushKey(0, df::Keyboard::NUMPAD1, df::KEY_PRESSED);
    df::IM().pushKey(0, df::Keyboard::NUMPAD1, df::KEY_RELEASED);
    df::IM().pushKey(0, df::Keyboard::NUM1, df::KEY_PRESSED);
    df::IM().pushKey(0, df::Keyboard::NUM1, df::KEY_RELEASED);
    steps(1);
    const std::vector<std::string> expected = {"0 Numpad1 pressed", "0 Numpad1 released",
                                               "0 1 pressed", "0 1 released"};
    EXPECT_EQ(m_journal, expected);
}

TEST_F(InputManagerTest, ClosingTheWindowSetsGameOver) {
    // Steps count from 0, so the first two calls run steps 0 and 1 and the close is still pending;
    // the third runs step 2 and takes effect.
    df::IM().pushClose(2);
    steps(2);
    EXPECT_FALSE(df::GM().getGameOver());
    steps(1);
    EXPECT_TRUE(df::GM().getGameOver());
}

TEST(InputScriptRun, AScriptDrivesTheRunAndItsEventsComeBeforePushedOnes) {
    TempDir dir;
    writeFile("keys.txt",
              "# a tap of P, then a held Up\n1 press P\n1 release P\n2 press Up\n"
              "4 release Up\n5 close\n");
    df::Configuration config = headlessConfig();
    config.input_script = "keys.txt";
    ASSERT_EQ(df::GM().startUp(config), 0);
    std::vector<std::string> journal;
    new KeyRecorder(journal);
    // Queued for the same step as the scripted tap of P, yet reported after both of its events.
    // Later Up (6) precedes A (36) among the held keys. The close in step 5 does not cut that step
    // short: A still gets its down event there.
    df::IM().pushKey(1, df::Keyboard::A, df::KEY_PRESSED);
    df::GM().run();
    df::GM().shutDown();
    const std::vector<std::string> expected = {
        "1 P pressed", "1 P released", "1 A pressed", "1 A down",      "2 Up pressed", "2 Up down",
        "2 A down",    "3 Up down",    "3 A down",    "4 Up released", "4 A down",     "5 A down"};
    EXPECT_EQ(journal, expected);
}

// Under the virtual clock a scripted or pushed key is read at its step's time (33 ms a step);
// a held key's event carries the time of its press.
TEST(InputScriptRun, KeysCarryTheTimeTheyWereRead) {
    TempDir dir;
    writeFile("keys.txt", "1 press P\n3 release P\n5 close\n");
    df::Configuration config = headlessConfig();
    config.input_script = "keys.txt";
    ASSERT_EQ(df::GM().startUp(config), 0);
    std::vector<std::string> journal;
    new KeyRecorder(journal, true);
    // Read in step 2, so its time is 2 * 33 = 66 ms, and the down event in step 3 still says 66.
    // The release in step 4 has its own time, 132. Nothing is held by step 5, so the closing step
    // adds no line.
    df::IM().pushKey(2, df::Keyboard::A, df::KEY_PRESSED);
    df::IM().pushKey(4, df::Keyboard::A, df::KEY_RELEASED);
    df::GM().run();
    df::GM().shutDown();
    const std::vector<std::string> expected = {
        "1 P pressed at 33", "1 P down at 33",     "2 A pressed at 66", "2 A down at 66",
        "2 P down at 33",    "3 P released at 99", "3 A down at 66",    "4 A released at 132"};
    EXPECT_EQ(journal, expected);
}

// Step 0 after step 1 goes backwards, so the second line is the bad one. The whole start-up fails
// with -1, and the log has to give the script's name and line as "keys.txt:2:".
TEST(InputScriptRun, ABadScriptFailsStartUpNamingFileAndLine) {
    TempDir dir;
    writeFile("keys.txt", "1 press P\n0 press Q\n");
    df::Configuration config = headlessConfig();
    config.input_script = "keys.txt";
    EXPECT_EQ(df::GM().startUp(config), -1);
    df::GM().shutDown();
    const std::string log = dftest::readFile("test.log");
    EXPECT_NE(log.find("keys.txt:2:"), std::string::npos) << log;
}

TEST(FrameDump, EveryDrawnFrameIsWrittenWithItsStep) {
    TempDir dir;
    df::Configuration config = headlessConfig();
    config.frame_dump = "frames.txt";
    config.window_horizontal_chars = 6;
    config.window_vertical_chars = 2;
    ASSERT_EQ(df::GM().startUp(config), 0);
    writeFile("x.txt", "frames 1\nwidth 1\nheight 1\nframe\n█\n");
    ASSERT_EQ(df::RM().loadSprite("x.txt", "x"), 0);
    auto* o = new df::Object;
    o->setSprite("x");
    // The object moves before it is drawn and its position is rounded to the nearest cell: x goes
    // from 1.4 to 2.4, which is column 2 in step 0, then to 3.4, column 3 in step 1. y stays at
    // 0.6, which rounds to row 1, so row 0 is blank.
    o->setPosition({1.4F, 0.6F});
    o->setVelocity({1, 0});
    df::GM().step();
    df::GM().step();
    df::GM().shutDown();
    EXPECT_EQ(dftest::readFile("frames.txt"), "step 0\n      \n  █   \nstep 1\n      \n   █  \n");
}

}  // namespace
