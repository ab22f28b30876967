/*
 * Feeds configuration text to df::parseConfiguration and checks the settings it leaves in a
 * Configuration and the diagnostics it reports with their line numbers. The describe helpers
 * flatten settings, bindings and diagnostics into text, so that whole results can be compared and
 * a failed check prints something readable. A table of bad lines drives one parameterised test,
 * and the single tests cover accepted values, range ends, repeated lines, clamping and bindings.
 * Each test parses into its own Configuration, so the tests share no state and can run in any
 * order.
 */
#include "df/Configuration.h"

#include "ConfigParser.h"
#include "PadNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Config = df::Configuration;

/// The bindings as configuration lines, "bind_Left=D,Numpad4" and "pad_Up=button 3,axis Y-".
std::vector<std::string> describeBindings(const Config& c) {
    // Key bindings come first, then pad bindings, each in the order the configuration holds them.
    // The tests compare the result as a vector, so a change of order here fails them even when the
    // bindings are the same.
    std::vector<std::string> lines;
    for (const df::KeyBinding& b : c.key_bindings) {
        std::string line = "bind_" + std::string(df::Keyboard::keyName(b.key)) + "=";
        for (std::size_t i = 0; i < b.physical.size(); ++i) {
            // The comma goes before each item but the first, so one key gives "bind_Right=K" and
            // two give "bind_Left=D,Numpad4", without the space that the configuration text may
            // have after its comma.
            line += (i == 0 ? "" : ",") + std::string(df::Keyboard::keyName(b.physical[i]));
        }
        lines.push_back(line);
    }
    for (const df::PadBinding& b : c.pad_bindings) {
        std::string line = "pad_" + std::string(df::Keyboard::keyName(b.key)) + "=";
        for (std::size_t i = 0; i < b.controls.size(); ++i) {
            // The control is turned back into text by the engine's own padControlName, so the
            // expected strings must use its spelling, such as "axis POVX-".
            line += (i == 0 ? "" : ",") + df::padControlName(b.controls[i]);
        }
        lines.push_back(line);
    }
    return lines;
}

/// Every setting as "key=value" lines, so a test can compare whole configurations and a failure
/// shows which setting differs.
std::vector<std::string> describe(const Config& c) {
    // A generic lambda, so one body serves strings, integers and switches. A stream prints a bool
    // as 1 or 0, which is why "fullscreen = true" is expected back as "fullscreen=1".
    const auto line = [](const char* key, const auto& value) {
        std::ostringstream os;
        os << key << "=" << value;
        return os.str();
    };
    // A setting left out of this list could change without the whole-configuration comparisons
    // noticing, so a new setting needs a line here and one at the same place in the list
    // ReadsEveryKey expects. The enum settings are cast to int and appear as numbers: headless
    // shows as "display=1".
    std::vector<std::string> lines = {
        line("window_horizontal_pixels", c.window_horizontal_pixels),
        line("window_vertical_pixels", c.window_vertical_pixels),
        line("window_horizontal_chars", c.window_horizontal_chars),
        line("window_vertical_chars", c.window_vertical_chars),
        line("window_title", c.window_title),
        line("frame_time", c.frame_time),
        line("random_seed", c.random_seed),
        line("log_file", c.log_file),
        line("font_file", c.font_file),
        line("display", static_cast<int>(c.display)),
        line("clock", static_cast<int>(c.clock)),
        line("audio", static_cast<int>(c.audio)),
        line("input_script", c.input_script),
        line("frame_dump", c.frame_dump),
        line("max_steps", c.max_steps),
        line("replay_record", c.replay_record),
        line("replay_play", c.replay_play),
        line("fullscreen", c.fullscreen),
        line("music_volume", c.music_volume),
        line("pad_log", c.pad_log),
        line("render_rate", c.render_rate),
        line("frame_redraw", static_cast<int>(c.frame_redraw)),
        line("loop_priority", static_cast<int>(c.loop_priority)),
        line("show_timing", c.show_timing),
        line("audio_offset", c.audio_offset),
    };
    // The vector returned by describeBindings lives until the loop ends, so its strings can be
    // moved out rather than copied.
    for (std::string& b : describeBindings(c)) {
        lines.push_back(std::move(b));
    }
    return lines;
}

// Gives one "line: message" row per diagnostic, in the order reported. It serves as failure text
// in most tests, and LetsTheLaterOfTwoLinesWinAndSaysWhereBothAre compares it exactly, so its
// format is part of that test.
std::string describe(const std::vector<df::Diagnostic>& diagnostics) {
    std::string text;
    for (const df::Diagnostic& d : diagnostics) {
        text += std::to_string(d.line) + ": " + d.message + "\n";
    }
    return text;
}

// For text that should parse without a diagnostic. It starts from a default Config, so settings
// the text does not name keep their defaults in the result.
Config parseOrFail(const std::string& text) {
    Config config;
    std::vector<df::Diagnostic> diagnostics;
    df::parseConfiguration(text, config, diagnostics);
    // EXPECT rather than ASSERT: GoogleTest's ASSERT macros return without a value, which does not
    // compile in a function that returns a Config. After a failure here the caller still gets the
    // configuration and goes on with its own checks.
    EXPECT_TRUE(diagnostics.empty()) << describe(diagnostics);
    return config;
}

// One row of the table of bad lines: the text to parse and where and how the parser must complain.
struct BadConfig {
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // just letters, digits and underscores, as GoogleTest requires.
    const char* name;
    std::string text;
    // Counted from 1, with comments and blank lines included: in "# settings\nfoo = 1\n" the bad
    // line is 2.
    int line;
    const char* mention;  ///< a substring of the message: the key, or the offending text
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter. Without
// it the struct would be printed as raw bytes.
void PrintTo(const BadConfig& c, std::ostream* os) { *os << c.name; }

// Needs no set-up of its own; it exists to tie the parameter type to the suite name used by TEST_P
// and the instantiation below.
class ConfigurationRejects : public testing::TestWithParam<BadConfig> {};

// Each case is one bad line among good comments and blanks; it must give exactly one diagnostic
// and leave every setting at its default.
TEST_P(ConfigurationRejects, OneLineNamingTheKeyAndKeepsTheDefault) {
    const BadConfig& c = GetParam();
    Config config;
    std::vector<df::Diagnostic> diagnostics;
    df::parseConfiguration(c.text, config, diagnostics);
    // ASSERT stops the test here when the count is wrong, since the next checks index
    // diagnostics[0], which an empty vector does not have.
    ASSERT_EQ(diagnostics.size(), 1U) << describe(diagnostics);
    EXPECT_EQ(diagnostics[0].line, c.line) << diagnostics[0].message;
    // A substring is enough, so a message may be reworded around the key. Rows that give a longer
    // mention, such as "bind_Left: unknown key 'Blah'", pin that much of the wording.
    EXPECT_NE(diagnostics[0].message.find(c.mention), std::string::npos)
        << "message: " << diagnostics[0].message << "\nexpected to mention: " << c.mention;
    // Catches a bad line that is reported but still has an effect, for example "bind_Left = D,
    // Blah" leaving D bound.
    EXPECT_EQ(describe(config), describe(Config{}));
}

// Many rows sit one past a limit that ReadsTheWholeRangeOfEachNumber accepts: frame_time takes
// 1000 and refuses 1001, max_steps takes 2147483647 and refuses 2147483648. Change both tables
// when a limit moves. Mentions written as raw strings expect the message to spell a bad byte out
// as a backslash, an x and two hex digits. The byte-order-mark texts are split into separate
// literals because the f of frame_time is a hex digit and would otherwise be read as part of the
// \xBF escape.
INSTANTIATE_TEST_SUITE_P(
    BadLines, ConfigurationRejects,
    testing::Values(
        BadConfig{"UnknownKey", "# settings\nfoo = 1\n", 2, "unknown key 'foo'"},
        BadConfig{"KeysAreCaseSensitive", "Frame_Time = 20\n", 1, "unknown key 'Frame_Time'"},
        BadConfig{"KeyWithSpaceInside", "window title = x\n", 1, "unknown key 'window title'"},
        BadConfig{"NoEquals", "\nframe_time 20\n", 2, "frame_time 20"},
        BadConfig{"NoKey", "= 20\n", 1, "missing key"},
        BadConfig{"FrameTimeNotANumber", "frame_time = fast\n", 1, "frame_time"},
        BadConfig{"FrameTimeZero", "frame_time = 0\n", 1, "frame_time"},
        BadConfig{"FrameTimeTooLong", "frame_time = 1001\n", 1, "frame_time"},
        BadConfig{"FrameTimeEmpty", "frame_time =\n", 1, "frame_time"},
        BadConfig{"FrameTimeFraction", "frame_time = 33.3\n", 1, "frame_time"},
        BadConfig{"FrameTimeWithPlus", "frame_time = +20\n", 1, "frame_time"},
        BadConfig{"FrameTimeWithSpaceInside", "frame_time = 2 0\n", 1, "frame_time"},
        BadConfig{"FrameTimeHex", "frame_time = 0x20\n", 1, "frame_time"},
        BadConfig{"PixelsZero", "window_horizontal_pixels = 0\n", 1, "window_horizontal_pixels"},
        BadConfig{"PixelsTooMany", "window_vertical_pixels = 16385\n", 1, "window_vertical_pixels"},
        BadConfig{"PixelsOverflowing", "window_vertical_pixels = 99999999999999999999999\n", 1,
                  "window_vertical_pixels"},
        BadConfig{"CharsNegative", "window_horizontal_chars = -80\n", 1, "window_horizontal_chars"},
        BadConfig{"CharsTooMany", "window_vertical_chars = 1001\n", 1, "window_vertical_chars"},
        BadConfig{"MaxStepsNegative", "max_steps = -1\n", 1, "max_steps"},
        BadConfig{"MaxStepsPastInt", "max_steps = 2147483648\n", 1, "max_steps"},
        BadConfig{"SeedPast64Bits", "random_seed = 9223372036854775808\n", 1, "random_seed"},
        BadConfig{"SeedBelow64Bits", "random_seed = -9223372036854775809\n", 1, "random_seed"},
        BadConfig{"SeedLoneMinus", "random_seed = -\n", 1, "random_seed"},
        BadConfig{"SeedDoubleMinus", "random_seed = --1\n", 1, "random_seed"},
        BadConfig{"SeedWithPlus", "random_seed = +7\n", 1, "random_seed"},
        BadConfig{"DisplayUnknown", "display = fullscreen\n", 1, "display"},
        BadConfig{"DisplayIsCaseSensitive", "display = Headless\n", 1, "display"},
        BadConfig{"ClockUnknown", "clock = fast\n", 1, "clock"},
        BadConfig{"AudioUnknown", "audio = speakers\n", 1, "audio"},
        BadConfig{"AudioEmpty", "audio =\n", 1, "audio"},
        BadConfig{"LogFileEmpty", "log_file =\n", 1, "log_file"},
        BadConfig{"FontFileEmpty", "font_file = # none\n", 1, "font_file"},
        BadConfig{"RenderRateNegative", "render_rate = -1\n", 1, "render_rate"},
        BadConfig{"RenderRateTooHigh", "render_rate = 1001\n", 1, "render_rate"},
        BadConfig{"RenderRateFraction", "render_rate = 59.94\n", 1, "render_rate"},
        BadConfig{"RenderRateWord", "render_rate = display\n", 1, "render_rate"},
        BadConfig{"RenderRateStepIsCaseSensitive", "render_rate = Step\n", 1, "render_rate"},
        BadConfig{"RenderRateEmpty", "render_rate =\n", 1, "render_rate"},
        BadConfig{"FrameRedrawUnknown", "frame_redraw = some\n", 1, "frame_redraw"},
        BadConfig{"LoopPriorityUnknown", "loop_priority = high\n", 1, "loop_priority"},
        BadConfig{"FullscreenNotASwitch", "fullscreen = yes\n", 1, "fullscreen"},
        BadConfig{"PadLogNotASwitch", "pad_log = 1\n", 1, "pad_log"},
        BadConfig{"ShowTimingNotASwitch", "show_timing = yes\n", 1, "show_timing"},
        BadConfig{"MusicVolumeNotANumber", "music_volume = loud\n", 1, "music_volume"},
        BadConfig{"MusicVolumeFraction", "music_volume = 50.5\n", 1, "music_volume"},
        BadConfig{"AudioOffsetPastTheTop", "audio_offset = 501\n", 1, "audio_offset"},
        BadConfig{"AudioOffsetPastTheBottom", "audio_offset = -501\n", 1, "audio_offset"},
        BadConfig{"AudioOffsetFraction", "audio_offset = 12.5\n", 1, "audio_offset"},
        BadConfig{"AudioOffsetWord", "audio_offset = late\n", 1, "audio_offset"},
        BadConfig{"AudioOffsetEmpty", "audio_offset =\n", 1, "audio_offset"},
        BadConfig{"AudioOffsetAutoIsCaseSensitive", "audio_offset = Auto\n", 1, "'Auto'"},
        BadConfig{"AudioOffsetHuge", "audio_offset = 99999999999999999999\n", 1,
                  "from -500 to 500"},
        BadConfig{"BindUnknownEngineKey", "bind_Foo = D\n", 1,
                  "unknown key 'bind_Foo' (bind_ is followed by a key's name"},
        BadConfig{"BindKeyNamesAreCaseSensitive", "bind_left = D\n", 1, "unknown key 'bind_left'"},
        BadConfig{"BindUnknownPhysicalKey", "bind_Left = D, Blah\n", 1,
                  "bind_Left: unknown key 'Blah'"},
        BadConfig{"BindEmptyList", "bind_Left =\n", 1, "bind_Left needs at least one key"},
        BadConfig{"BindEmptyItem", "bind_Left = D,,F\n", 1, "bind_Left: unknown key ''"},
        BadConfig{"BindBarePrefix", "bind_ = D\n", 1, "bind_"},
        BadConfig{"BindTheEnginesKey", "bind_F11 = D\n", 1, "bind_F11: F11 is the engine's own"},
        BadConfig{"BindToTheEnginesKey", "bind_Left = D, F11\n", 1,
                  "bind_Left: F11 is the engine's own"},
        BadConfig{"PadTheEnginesKey", "pad_F11 = button 1\n", 1, "pad_F11: F11 is the engine's"},
        BadConfig{"PadUnknownEngineKey", "pad_Foo = button 1\n", 1,
                  "unknown key 'pad_Foo' (pad_ is followed"},
        BadConfig{"PadUnknownControl", "pad_Left = knob 3\n", 1, "pad_Left: unknown pad control"},
        BadConfig{"PadButtonPastTheLast", "pad_Left = button 32\n", 1, "'button 32'"},
        BadConfig{"PadAxisWithoutHalf", "pad_Left = axis X\n", 1, "'axis X'"},
        BadConfig{"PadAxisUnknown", "pad_Left = axis W+\n", 1, "'axis W+'"},
        BadConfig{"PadEmptyList", "pad_Left =\n", 1, "pad_Left needs at least one"},
        // A byte-order mark is skipped only at the very start; elsewhere its bytes are shown.
        BadConfig{"SecondByteOrderMark",
                  "\xEF\xBB\xBF\xEF\xBB\xBF"
                  "frame_time = 20\n",
                  1, R"(unknown key '\xEF\xBB\xBFframe_time')"},
        BadConfig{"ByteOrderMarkOnALaterLine",
                  "# settings\n\xEF\xBB\xBF"
                  "frame_time = 20\n",
                  2, R"(unknown key '\xEF\xBB\xBFframe_time')"},
        BadConfig{"InvalidByteInABinding", "bind_\xFF = D\n", 1, R"(unknown key 'bind_\xFF')"},
        BadConfig{"InvalidByteInAKey", "fr\xFFme_time = 20\n", 1,
                  R"(unknown key 'fr\xFFme_time')"}),
    [](const testing::TestParamInfo<BadConfig>& param_info) {
        // Names each instance after its row, giving
        // BadLines/ConfigurationRejects.OneLineNamingTheKeyAndKeepsTheDefault/UnknownKey in place
        // of a bare index, so a single row can be picked with a test filter.
        return std::string(param_info.param.name);
    });

// Sets each setting that describe lists, plus two key and two pad bindings, in one text, so a key
// that writes to the wrong field shows up in the comparison.
TEST(Configuration, ReadsEveryKey) {
    const Config config = parseOrFail(
        "window_horizontal_pixels = 800\n"
        "window_vertical_pixels = 600\n"
        "window_horizontal_chars = 100\n"
        "window_vertical_chars = 30\n"
        "window_title = arrow beat\n"
        "frame_time = 16\n"
        "random_seed = 12345\n"
        "log_file = logs/run.log\n"
        "font_file = fonts/mono.ttf\n"
        "display = headless\n"
        "clock = virtual\n"
        "audio = simulated\n"
        "input_script = keys.txt\n"
        "frame_dump = frames.txt\n"
        "max_steps = 500\n"
        "replay_record = out.replay\n"
        "replay_play = in.replay\n"
        "render_rate = 120\n"
        "frame_redraw = full\n"
        "loop_priority = normal\n"
        "show_timing = true\n"
        "fullscreen = true\n"
        "music_volume = 35\n"
        "pad_log = true\n"
        "audio_offset = -120\n"
        "bind_Left = D, Numpad4\n"
        "bind_Right = K\n"
        "pad_Left = button 2, axis POVX-\n"
        "pad_Return = button 9\n");
    // The order is that of describe, not of the text above: render_rate is read before fullscreen
    // but listed after pad_log. The bindings keep the order of their lines.
    EXPECT_EQ(describe(config), (std::vector<std::string>{
                                    "window_horizontal_pixels=800",
                                    "window_vertical_pixels=600",
                                    "window_horizontal_chars=100",
                                    "window_vertical_chars=30",
                                    "window_title=arrow beat",
                                    "frame_time=16",
                                    "random_seed=12345",
                                    "log_file=logs/run.log",
                                    "font_file=fonts/mono.ttf",
                                    "display=1",
                                    "clock=1",
                                    "audio=1",
                                    "input_script=keys.txt",
                                    "frame_dump=frames.txt",
                                    "max_steps=500",
                                    "replay_record=out.replay",
                                    "replay_play=in.replay",
                                    "fullscreen=1",
                                    "music_volume=35",
                                    "pad_log=1",
                                    "render_rate=120",
                                    "frame_redraw=1",
                                    "loop_priority=1",
                                    "show_timing=1",
                                    "audio_offset=-120",
                                    "bind_Left=D,Numpad4",
                                    "bind_Right=K",
                                    "pad_Left=button 2,axis POVX-",
                                    "pad_Return=button 9",
                                }));
    // The list above shows these three as plain 1s; checking the enumerators by name ties those
    // numbers to their meaning.
    EXPECT_EQ(config.display, Config::Display::HEADLESS);
    EXPECT_EQ(config.clock, Config::ClockMode::VIRTUAL);
    EXPECT_EQ(config.audio, Config::Audio::SIMULATED);
}

// Both ends of the range are accepted, while the reject table holds 501 and -501. The word auto is
// stored as the constant AUDIO_OFFSET_AUTO in the same int field, and -1 must come through as an
// ordinary offset.
TEST(Configuration, TakesAudioOffsetsAcrossTheWholeRangeAndAuto) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"-500", -500}, {"500", 500}, {"0", 0}, {"-1", -1}, {"auto", Config::AUDIO_OFFSET_AUTO},
    };
    for (const auto& [text, want] : cases) {
        // The text is added to the failure message because the loop would otherwise not show which
        // case failed.
        EXPECT_EQ(parseOrFail("audio_offset = " + text + "\n").audio_offset, want) << text;
    }
}

// Only the offset stops the start-up; the other keys log their problem and keep the default.
TEST(Configuration, MarksOnlyABadAudioOffsetAsStoppingTheStartUp) {
    Config config;
    std::vector<df::Diagnostic> diagnostics;
    // The offset is refused for its plus sign, although its value would be 0. The stored 0 checked
    // at the end is therefore the same either way, and it is the second diagnostic that shows the
    // refusal. Bad lines before and after it show that the flag belongs to one diagnostic and does
    // not carry over to the next.
    df::parseConfiguration("frame_time = soon\naudio_offset = +0\naudio = loud\n", config,
                           diagnostics);
    ASSERT_EQ(diagnostics.size(), 3U) << describe(diagnostics);
    EXPECT_FALSE(diagnostics[0].stops_start_up);
    EXPECT_TRUE(diagnostics[1].stops_start_up);
    EXPECT_EQ(diagnostics[1].line, 2);
    EXPECT_FALSE(diagnostics[2].stops_start_up);
    EXPECT_EQ(config.audio_offset, 0);
}

TEST(Configuration, SkipsAByteOrderMarkAtTheStart) {
    // The mark is its own literal so that the f after it is not taken into the hex escape. The
    // lines end in \r\n, and the carriage return must not become part of the value: "headless" has
    // to match exactly.
    const Config config = parseOrFail(
        "\xEF\xBB\xBF"
        "frame_time = 20\r\ndisplay = headless\r\n");
    EXPECT_EQ(config.frame_time, 20);
    EXPECT_EQ(config.display, Config::Display::HEADLESS);
}

// Empty text, comment lines, blank lines and lines of spaces and tabs are all accepted without a
// diagnostic and set nothing.
TEST(Configuration, LeavesDefaultsForEmptyText) {
    EXPECT_EQ(describe(parseOrFail("")), describe(Config{}));
    EXPECT_EQ(describe(parseOrFail("# only a comment\n\n  \t\n")), describe(Config{}));
}

TEST(Configuration, TrimsSpacesAndTabsAndCutsComments) {
    // Blanks are trimmed around the key and the value but kept inside the value, so the title
    // stays "my   game" with its three spaces. A # starts a comment even right after a value:
    // "20#fast" reads as 20. The max_steps line has tabs on both sides of its value and a carriage
    // return at its end.
    const Config config = parseOrFail(
        "# window\n"
        "   window_title\t=   my   game   # shown in the title bar\n"
        "frame_time=20#fast\n"
        "\tmax_steps =\t7\t\r\n"
        "display = window\r\n");
    EXPECT_EQ(config.window_title, "my   game");
    EXPECT_EQ(config.frame_time, 20);
    EXPECT_EQ(config.max_steps, 7);
    EXPECT_EQ(config.display, Config::Display::WINDOW);
}

// A repeated key is a diagnostic but not a refusal: the value is still taken, so frame_time goes
// 20, 40, 50.
TEST(Configuration, LetsTheLaterOfTwoLinesWinAndSaysWhereBothAre) {
    Config config;
    std::vector<df::Diagnostic> diagnostics;
    df::parseConfiguration(
        "frame_time = 20\nclock = virtual\nframe_time = 40\n# again\nframe_time = 50\n", config,
        diagnostics);
    EXPECT_EQ(config.frame_time, 50);
    EXPECT_EQ(config.clock, Config::ClockMode::VIRTUAL);
    EXPECT_EQ(describe(diagnostics),
              "3: frame_time is set again (first on line 1); this line's value is used\n"
              "5: frame_time is set again (first on line 3); this line's value is used\n");
}

TEST(Configuration, KeepsTheEarlierValueWhenALaterOneIsBad) {
    Config config;
    std::vector<df::Diagnostic> diagnostics;
    df::parseConfiguration("frame_time = 20\nframe_time = soon\nmax_steps = 3\n", config,
                           diagnostics);
    ASSERT_EQ(diagnostics.size(), 1U) << describe(diagnostics);
    EXPECT_EQ(diagnostics[0].line, 2);
    EXPECT_EQ(config.frame_time, 20);
    EXPECT_EQ(config.max_steps, 3);
}

TEST(Configuration, ReportsEveryBadLineAndReadsTheRest) {
    Config config;
    std::vector<df::Diagnostic> diagnostics;
    // Mixes three kinds of bad line, an unknown key, a bad value and a line without an equals
    // sign, with good ones between them. The last line has no newline at its end and must still be
    // read.
    df::parseConfiguration("colour = red\nframe_time = 50\naudio = loud\nnonsense\nmax_steps = 9",
                           config, diagnostics);
    ASSERT_EQ(diagnostics.size(), 3U) << describe(diagnostics);
    EXPECT_EQ(diagnostics[0].line, 1);
    EXPECT_EQ(diagnostics[1].line, 3);
    EXPECT_EQ(diagnostics[2].line, 4);
    EXPECT_EQ(config.frame_time, 50);
    EXPECT_EQ(config.max_steps, 9);
    EXPECT_EQ(config.audio, Config::Audio::DEVICE);
}

TEST(Configuration, ClearsAPathWithAnEmptyValue) {
    Config config;
    // The paths are filled in first, so that the empty checks at the end prove the parser cleared
    // them rather than left them untouched.
    config.input_script = "keys.txt";
    config.frame_dump = "f.txt";
    config.replay_record = "r";
    config.replay_play = "p";
    std::vector<df::Diagnostic> diagnostics;
    // A value that is just a comment counts as empty, as with frame_dump. These four keys take an
    // empty value; log_file and font_file refuse one, as the reject table shows.
    df::parseConfiguration("input_script =\nframe_dump =   # off\nreplay_record =\nreplay_play=\n",
                           config, diagnostics);
    EXPECT_TRUE(diagnostics.empty()) << describe(diagnostics);
    EXPECT_EQ(config.input_script, "");
    EXPECT_EQ(config.frame_dump, "");
    EXPECT_EQ(config.replay_record, "");
    EXPECT_EQ(config.replay_play, "");
}

// The lowest and highest values accepted are both inclusive. For random_seed they are the ends of
// a signed 64-bit integer; one step beyond either end is in the reject table.
TEST(Configuration, ReadsTheWholeRangeOfEachNumber) {
    // Leading zeros do not mean octal: 0033 is 33, where octal would give 27. The word step is
    // stored as -1, yet a typed "render_rate = -1" is refused, so that value can be reached just
    // by the word.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"random_seed = -1", "random_seed=-1"},
        {"random_seed = 0", "random_seed=0"},
        {"random_seed = 9223372036854775807", "random_seed=9223372036854775807"},
        {"random_seed = -9223372036854775808", "random_seed=-9223372036854775808"},
        {"frame_time = 1", "frame_time=1"},
        {"frame_time = 1000", "frame_time=1000"},
        {"frame_time = 0033", "frame_time=33"},
        {"window_horizontal_pixels = 16384", "window_horizontal_pixels=16384"},
        {"window_vertical_pixels = 1", "window_vertical_pixels=1"},
        {"window_horizontal_chars = 1000", "window_horizontal_chars=1000"},
        {"window_vertical_chars = 1", "window_vertical_chars=1"},
        {"max_steps = 0", "max_steps=0"},
        {"max_steps = 2147483647", "max_steps=2147483647"},
        {"render_rate = 0", "render_rate=0"},
        {"render_rate = 1", "render_rate=1"},
        {"render_rate = 1000", "render_rate=1000"},
        {"render_rate = step", "render_rate=-1"},
    };
    for (const auto& [text, expected] : cases) {
        const std::vector<std::string> lines = describe(parseOrFail(text + "\n"));
        // Looks for the whole line among all the described settings, so "frame_time=1" is not
        // satisfied by "frame_time=1000".
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << text;
    }
}

}  // namespace

namespace {

// Unlike the other numbers, a whole number outside 0 to 100 is not refused: it is moved to the
// nearer end and reported. Text that is not a whole number is refused and leaves the volume as it
// was.
TEST(Configuration, ClampsAMusicVolumeOutOfRangeAndSaysSo) {
    struct Case {
        const char* value;
        int volume;
        bool reported;
    };
    // 101 becomes 100 and -1 becomes 0, each with a diagnostic, while -0 is simply 0 and passes
    // silently. The long row of zeros before 42 shows that the digit count alone does not make a
    // number too large. The last three rows are not numbers, so they expect the starting 35.
    for (const Case& c :
         {Case{"0", 0, false}, Case{"100", 100, false}, Case{"101", 100, true},
          Case{"250", 100, true}, Case{"-1", 0, true}, Case{"-0", 0, false},
          // Past what 64 bits hold, still a whole number: clamped the same.
          Case{"99999999999999999999999", 100, true}, Case{"-5", 0, true},
          Case{"-99999999999999999999", 0, true}, Case{"00000000000000000000042", 42, false},
          Case{"-", 35, true}, Case{"--5", 35, true}, Case{"5-", 35, true}}) {
        Config config;
        // Lies inside the range and away from both ends, so a volume that was kept cannot be
        // mistaken for one that was clamped to 0 or 100.
        config.music_volume = 35;
        std::vector<df::Diagnostic> diagnostics;
        df::parseConfiguration(std::string("music_volume = ") + c.value + "\n", config,
                               diagnostics);
        EXPECT_EQ(config.music_volume, c.volume) << c.value;
        // A clamped value and a refused one both give exactly one diagnostic; the volume checked
        // above is what tells them apart.
        EXPECT_EQ(diagnostics.size(), c.reported ? 1U : 0U)
            << c.value << ": " << describe(diagnostics);
    }
}

// A physical key or pad button can serve one engine key at a time. The first line to claim it
// keeps it, and a later line that names it for another engine key is dropped whole.
TEST(Configuration, BindingsRefuseAControlNamedForTwoKeysAndALaterLineReplaces) {
    Config config;
    std::vector<df::Diagnostic> diagnostics;
    df::parseConfiguration(
        "bind_Left = D, D\n"              // said twice: kept once
        "bind_Right = F, D\n"             // D is Left's: the whole line is ignored
        "bind_Up = Left\n"                // the arrow itself may be bound to another key
        "bind_Down = J\nbind_Down = K\n"  // the later line replaces the earlier: J is free
        "bind_Space = J\n"
        "pad_Up = button 1\npad_Down = button 1, button 2\n"
        "pad_Left = axis X+\n",
        config, diagnostics);
    ASSERT_EQ(diagnostics.size(), 3U) << describe(diagnostics);
    EXPECT_EQ(diagnostics[0].line, 2);
    EXPECT_EQ(diagnostics[0].message, "bind_Right: D is already bound to Left");
    EXPECT_EQ(diagnostics[1].line, 5);
    EXPECT_EQ(diagnostics[1].message,
              "bind_Down is set again (first on line 4); this line's value is used");
    EXPECT_EQ(diagnostics[2].line, 8);
    EXPECT_EQ(diagnostics[2].message, "pad_Down: button 1 is already bound to Up");
    // Neither bind_Right nor pad_Down appears, so F and button 2, which were free, were dropped
    // with their lines. D is listed once, and bind_Down has a single entry holding K. Bindings are
    // compared in full, so an extra one would fail as well.
    EXPECT_EQ(describeBindings(config),
              (std::vector<std::string>{"bind_Left=D", "bind_Up=Left", "bind_Down=K",
                                        "bind_Space=J", "pad_Up=button 1", "pad_Left=axis X+"}));
}

}  // namespace
