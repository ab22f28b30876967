/*
 * Runs the engine headless on a virtual clock, writes through the log manager and reads test.log
 * back. Between them the tests cover the line prefix, text split over several lines, length and
 * flushing. Lines written with writeLog pass through a printf-style format, while writeMessage
 * text is taken as it stands.
 */
#include "df/LogManager.h"

#include "TestSupport.h"
#include "df/GameManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class LogManagerTest : public dftest::HeadlessEngineTest {};

TEST_F(LogManagerTest, LinesHaveTimeStepAndTheMessageVerbatim) {
    // The stamp follows from the step count: 42 steps of 33 ms make 1.386 s.
    steps(42);
    df::LM().writeLog("hit LEFT\n");
    df::LM().writeMessage("100% sure, %s %d");
    df::LM().writeLog("ARROW SPAWNED AT Step: %d\n", 42);
    const std::string text = dftest::readFile("test.log");
    EXPECT_NE(text.find("   1.386 step 42  hit LEFT\n   1.386 step 42  100% sure, %s %d\n"
                        "   1.386 step 42  ARROW SPAWNED AT Step: 42\n"),
              std::string::npos)
        << text;
}

TEST_F(LogManagerTest, EachLineOfAMultiLineMessageKeepsTheLayout) {
    steps(3);
    df::LM().writeMessage("SFML: failed to open\nreason: no such file\n");
    const auto lines = dftest::readLog("test.log");
    // Guards the size() - 2 index below.
    ASSERT_GE(lines.size(), 2U);
    EXPECT_EQ(lines[lines.size() - 2].message, "SFML: failed to open");
    EXPECT_EQ(lines.back().message, "reason: no such file");
    EXPECT_EQ(lines.back().step, 3);
}

TEST_F(LogManagerTest, LongMessagesAreWrittenWhole) {
    const std::string long_text(5000, 'x');
    // The result counts the message alone, without its time and step prefix.
    EXPECT_EQ(df::LM().writeLog("%s", long_text.c_str()), 5000);
    const auto messages = dftest::logMessages("test.log");
    EXPECT_EQ(messages.back(), long_text);
}

TEST_F(LogManagerTest, WithFlushOnEveryLineIsInTheFileBeforeWriteReturns) {
    df::LM().setFlush(true);
    df::LM().writeLog("first");
    EXPECT_EQ(dftest::logMessages("test.log").back(), "first");
    df::LM().writeLog("second");
    EXPECT_EQ(dftest::logMessages("test.log").back(), "second");
}

}  // namespace
