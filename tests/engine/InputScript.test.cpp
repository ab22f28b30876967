/*
 * Checks the parser that turns the text of an input script into a list of events, or into a
 * diagnostic with a line number and a message. Good scripts go through parseOrFail, which parses
 * and hands the events to describe, so the tests compare plain lines of text. Bad scripts are rows
 * of a table run by one parameterized test, which checks the line, part of the message and that no
 * events are left behind. The last tests cover a script without events and a huge field.
 */
#include "InputScript.h"

#include "PadScript.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

/// The events written back as script lines, so a mismatch prints readably.
std::vector<std::string> describe(const std::vector<df::ScriptedEvent>& events) {
    std::vector<std::string> lines;
    for (const df::ScriptedEvent& e : events) {
        std::string line = std::to_string(e.step);
        // Press and release end in a space because the key code follows them. Close has nothing
        // after it, and padLineText supplies the rest of a pad line.
        switch (e.kind) {
            case df::ScriptedEvent::Kind::PRESS:
                line += " press ";
                break;
            case df::ScriptedEvent::Kind::RELEASE:
                line += " release ";
                break;
            case df::ScriptedEvent::Kind::CLOSE:
                line += " close";
                break;
            case df::ScriptedEvent::Kind::PAD:
                line += " " + df::padLineText(e.pad);
                break;
        }
        // Key codes rather than names, so the check does not lean on keyName alone.
        if ((e.kind != df::ScriptedEvent::Kind::CLOSE && e.kind != df::ScriptedEvent::Kind::PAD) ||
            e.key != df::Keyboard::UNDEFINED_KEY) {
            // Close and pad events should carry no key, so a code is added to them only when one
            // is set by mistake. A close with key 4 would then read "10 close4" and fail the
            // comparison.
            line += std::to_string(static_cast<int>(e.key));
        }
        lines.push_back(line);
    }
    return lines;
}

// Uses EXPECT because a googletest ASSERT returns without a value and so cannot be used in a
// function that returns one. After a failed parse the test goes on and compares whatever events
// there are, with the parser's line and message already printed.
std::vector<std::string> parseOrFail(const std::string& text) {
    std::vector<df::ScriptedEvent> events;
    df::Diagnostic error;
    EXPECT_TRUE(df::parseInputScript(text, events, error))
        << "line " << error.line << ": " << error.message;
    return describe(events);
}

using Lines = std::vector<std::string>;

// One malformed script and the error it must give. Lines count from 1, and the text is a
// std::string so that a row can build a long input, such as the step of 5000 nines.
struct BadScript {
    const char* name;
    std::string text;
    int line;
    const char* message;  ///< a substring of the expected message
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// BadScript. A failing case then prints its name instead of a dump of the struct.
void PrintTo(const BadScript& c, std::ostream* os) { *os << c.name; }

class InputScriptRejects : public testing::TestWithParam<BadScript> {};

TEST_P(InputScriptRejects, WithTheLineAndReason) {
    const BadScript& c = GetParam();
    std::vector<df::ScriptedEvent> events;
    df::Diagnostic error;
    EXPECT_FALSE(df::parseInputScript(c.text, events, error));
    EXPECT_EQ(error.line, c.line) << error.message;
    EXPECT_NE(error.message.find(c.message), std::string::npos)
        << "message: " << error.message << "\nexpected to contain: " << c.message;
    // Holds even when earlier lines were good: in UnknownKey the first line is valid, yet its
    // event must not be left in the output.
    EXPECT_TRUE(events.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, InputScriptRejects,
    testing::Values(
        BadScript{"UnknownKey", "1 press Left\n2 press Foo\n", 2, "unknown key 'Foo'"},
        BadScript{"KeyNamesAreCaseSensitive", "1 press left\n", 1, "unknown key 'left'"},
        BadScript{"EnumNameOfAKeyWithAScriptName", "1 press LEFTARROW\n", 1,
                  "unknown key 'LEFTARROW'"},
        BadScript{"UnknownAction", "# start\n\n3 tap A\n", 3, "unknown action 'tap'"},
        BadScript{"MissingAction", "3\n", 1, "missing action"},
        BadScript{"MissingKey", "3 press\n", 1, "missing key name after 'press'"},
        BadScript{"MissingKeyAfterRelease", "3 release   # oops\n", 1,
                  "missing key name after 'release'"},
        BadScript{"ExtraFieldAfterKey", "3 press A B\n", 1, "unexpected 'B'"},
        BadScript{"ExtraFieldAfterClose", "3 close A\n", 1, "unexpected 'A'"},
        BadScript{"StepNotANumber", "x press A\n", 1, "step must be a whole number"},
        BadScript{"StepNegative", "-1 press A\n", 1, "not '-1'"},
        BadScript{"StepWithPlusSign", "+1 press A\n", 1, "step must be a whole number"},
        BadScript{"StepWithLetters", "12a press A\n", 1, "step must be a whole number"},
        BadScript{"StepPastInt32", "2147483648 press A\n", 1, "step must be a whole number"},
        BadScript{"StepAbsurdlyLong", std::string(5000, '9') + " press A\n", 1,
                  "step must be a whole number"},
        BadScript{"VerbFirst", "press A 3\n", 1, "step must be a whole number"},
        BadScript{"StepGoesBackwards", "15 press A\n15 release A\n12 press B\n", 3,
                  "step goes backwards (12 after 15)"},
        BadScript{"StepGoesBackwardsAfterClose", "9 close\n8 press A\n", 2,
                  "step goes backwards (8 after 9)"},
        BadScript{"PadNumberTooHigh", "1 pad 8 press button 0\n", 1, "pad number must be"},
        BadScript{"PadWithoutNumber", "1 pad\n", 1, "pad number must be"},
        BadScript{"PadUnknownAction", "1 pad 0 tap button 1\n", 1, "unknown pad action 'tap'"},
        BadScript{"PadPressWithoutButton", "1 pad 0 press 3\n", 1, "expected 'button <n>'"},
        BadScript{"PadButtonTooHigh", "1 pad 0 press button 32\n", 1, "not '32'"},
        BadScript{"PadUnknownAxis", "1 pad 0 axis W 10\n", 1, "unknown axis 'W'"},
        BadScript{"PadAxisNamesAreCaseSensitive", "1 pad 0 axis povx 10\n", 1,
                  "unknown axis 'povx'"},
        BadScript{"PadAxisPastFullTravel", "1 pad 0 axis X 101\n", 1, "from -100 to 100"},
        BadScript{"PadAxisWithoutPosition", "1 pad 0 axis X\n", 1, "from -100 to 100"},
        BadScript{"PadExtraField", "1 pad 0 remove now\n", 1, "unexpected 'now'"},
        // Bytes that would not show as themselves are quoted as \xNN.
        BadScript{"InvalidByteAsKey", "1 press \xFF\n", 1, R"(unknown key '\xFF')"},
        BadScript{"ByteOrderMarkOnALaterLine",
                  "1 press A\n\xEF\xBB\xBF"
                  "2 release A\n",
                  2, R"(not '\xEF\xBB\xBF2')"},
        BadScript{"SecondByteOrderMark",
                  "\xEF\xBB\xBF\xEF\xBB\xBF"
                  "1 press A\n",
                  1, R"(not '\xEF\xBB\xBF1')"}),
    [](const testing::TestParamInfo<BadScript>& param_info) {
        // Googletest builds the test name from this, so each row's name must be unique and made of
        // letters, digits and underscores.
        return std::string(param_info.param.name);
    });

TEST(InputScript, ReadsPressReleaseAndClose) {
    // Left is key 4.
    EXPECT_EQ(parseOrFail("0 press Left\n4 release Left\n10 close\n"),
              (Lines{"0 press 4", "4 release 4", "10 close"}));
}

TEST(InputScript, SkipsAByteOrderMarkAtTheStart) {
    // Only a mark at the very start is skipped; a second one, or one on a later line, becomes part
    // of the step field and is refused. The literal is in two pieces because a hex escape takes in
    // every hex digit after it, so the 1 of the step would be read as part of the last byte.
    EXPECT_EQ(parseOrFail("\xEF\xBB\xBF"
                          "1 press A\n2 close\n"),
              (Lines{"1 press " + std::to_string(df::Keyboard::A), "2 close"}));
}

TEST(InputScript, SkipsCommentsAndBlankLines) {
    // Q is key 52.
    EXPECT_EQ(parseOrFail("# warm-up\n\n   \n\t\n5 press Q  # quit\n#6 press Z\n6 release Q#x\n"),
              (Lines{"5 press 52", "6 release 52"}));
}

// Events that share a step are not sorted by key or grouped by action: the release of Up stays
// behind the press of Down, just as written.
TEST(InputScript, KeepsTheFileOrderWithinAStep) {
    // Up is key 6, Down 7.
    EXPECT_EQ(parseOrFail("7 press Up\n7 press Down\n7 release Up\n7 close\n"),
              (Lines{"7 press 6", "7 press 7", "7 release 6", "7 close"}));
}

TEST(InputScript, TellsMainDigitsFromNumpadDigits) {
    // Main 1 is key 62 and main 0 is 71; Numpad0 is 72 and Numpad1 73.
    EXPECT_EQ(parseOrFail("1 press 1\n1 press Numpad1\n2 press 0\n2 press Numpad0\n"),
              (Lines{"1 press 62", "1 press 73", "2 press 71", "2 press 72"}));
}

// Runs of tabs and spaces separate fields, and the carriage return before the line feed is not
// taken as part of the key name. Leading zeros do not change the base, so 003 is step 3. The
// second step is the largest a signed 32-bit integer can hold.
TEST(InputScript, AcceptsTabsCrlfLeadingZerosAndTheLargestStep) {
    // Space is key 0.
    EXPECT_EQ(parseOrFail("  003\tpress\t Space \r\n2147483647 release Space\r\n"),
              (Lines{"3 press 0", "2147483647 release 0"}));
}

// Pad and key events share one list, so the press of Left stays between two pad lines of the same
// step. Pad 7, button 31 and position -100 are the ends of their ranges.
TEST(InputScript, ReadsPadLinesInFileOrderAmongKeys) {
    EXPECT_EQ(parseOrFail("2 pad 0 connect\n2 press Left\n2 pad 1 press button 3\n"
                          "3 pad 1 release button 31\n4 pad 7 axis POVY -100\n"
                          "4 pad 0 axis X 45\n5 pad 0 remove\n"),
              (Lines{"2 pad 0 connect", "2 press 4", "2 pad 1 press button 3",
                     "3 pad 1 release button 31", "4 pad 7 axis POVY -100", "4 pad 0 axis X 45",
                     "5 pad 0 remove"}));
}

// A script with only a comment is valid, so success must not be judged by whether there are
// events. The vector starts with one element to show that old content is cleared.
TEST(InputScript, ReadsAnEmptyScriptAsNoEvents) {
    std::vector<df::ScriptedEvent> events(1);  // replaced, not appended to
    df::Diagnostic error;
    EXPECT_TRUE(df::parseInputScript("# nothing\n", events, error));
    EXPECT_TRUE(events.empty());
}

TEST(InputScript, ShortensAHugeFieldInTheMessage) {
    std::vector<df::ScriptedEvent> events;
    df::Diagnostic error;
    EXPECT_FALSE(
        df::parseInputScript("1 press " + std::string(100'000, 'K') + "\n", events, error));
    EXPECT_EQ(error.line, 1);
    EXPECT_NE(error.message.find("unknown key 'KKK"), std::string::npos);
    // The field has 100,000 characters, so the message can stay under 100 only by cutting it. The
    // check above makes sure that the start of the field is still quoted.
    EXPECT_LT(error.message.size(), 100U);
}

}  // namespace
