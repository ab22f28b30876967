/*
 * Checks the reader that turns sprite text into frames of characters. Faulty texts run through one
 * parameterised test, which expects no sprite plus a line number and a message part. Well-formed
 * texts go through parseOrFail, and rows turns the resulting frames back into text for comparison.
 * The last tests look at the sprite and frame objects themselves: indices and positions out of
 * range, and frames of another size. Many texts are built from a few shared header and body
 * strings, so a change to those shifts the expected line numbers.
 */
#include "SpriteParser.h"

#include "Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// The rows of a frame as UTF-8 lines, so a mismatch prints readably.
std::vector<std::string> rows(const df::Frame& frame) {
    // Reads each column up to the width, so the spaces that pad a short line appear in the result:
    // 'de' in a sprite of width 3 comes back as 'de '.
    std::vector<std::string> result;
    for (int y = 0; y < frame.getHeight(); ++y) {
        std::string row;
        for (int x = 0; x < frame.getWidth(); ++x) {
            df::appendUtf8(row, frame.at(x, y));
        }
        result.push_back(row);
    }
    return result;
}

// Reports the parser's line and message on failure, then still returns the null pointer. A fatal
// ASSERT macro cannot be used here because it returns without a value, so the null check that ends
// a test has to stand in the test itself.
std::unique_ptr<df::Sprite> parseOrFail(const std::string& text) {
    df::Diagnostic error;
    auto sprite = df::parseSprite(text, error);
    EXPECT_NE(sprite, nullptr) << "line " << error.line << ": " << error.message;
    return sprite;
}

// A well-formed sprite of one 3 x 2 frame, to build faulty variants from.
const std::string ONE_FRAME_HEADER = "frames 1\nwidth 3\nheight 2\n";
// The second row is one character short of the width, so the tests built on this body also meet
// the padding.
const std::string ONE_FRAME_BODY = "frame\nabc\nde\n";

// The rows stop at their last visible character and are narrower than the width of 5, so the
// expected rows carry added spaces.
const std::string DESIGN_EXAMPLE =
    "frames 2\n"
    "width 5\n"
    "height 3\n"
    "slowdown 4\n"
    "color green\n"
    "frame\n"
    "  ^\n"
    " /|\\\n"
    "  |\n"
    "frame\n"
    "  ^\n"
    " /|\\\n"
    " / \\\n";

struct BadSprite {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    // A std::string rather than a C string, because one case holds a NUL byte, at which a C string
    // would end.
    std::string text;
    // Counted from 1. The value 0 stands for errors that belong to the text as a whole, such as an
    // empty file or too few frames.
    int line;
    const char* message;  ///< a substring of the expected message
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadSprite. It keeps raw control bytes and invalid UTF-8 out of the printed parameter.
void PrintTo(const BadSprite& c, std::ostream* os) { *os << c.name; }

class SpriteParserRejects : public testing::TestWithParam<BadSprite> {};

// Runs once per table entry. The line must match exactly, while the message only has to contain
// the given part, so the wording around it may change.
TEST_P(SpriteParserRejects, WithTheLineAndReason) {
    const BadSprite& c = GetParam();
    df::Diagnostic error;
    const auto sprite = df::parseSprite(c.text, error);
    EXPECT_EQ(sprite, nullptr);
    EXPECT_EQ(error.line, c.line) << error.message;
    EXPECT_NE(error.message.find(c.message), std::string::npos)
        << "message: " << error.message << "\nexpected to contain: " << c.message;
}

const std::string H = ONE_FRAME_HEADER;
const std::string BOM = "\xEF\xBB\xBF";
const std::string T = "frames 2\nwidth 3\nheight 2\n";  // two 3 x 2 frames
const std::string B = ONE_FRAME_BODY;

INSTANTIATE_TEST_SUITE_P(
    Malformed, SpriteParserRejects,
    testing::Values(
        // Required keys missing: reported at the 'frame' line that ends the header.
        BadSprite{"MissingFrames", "width 3\nheight 2\n" + B, 3, "missing key 'frames'"},
        BadSprite{"MissingWidth", "frames 1\nheight 2\n" + B, 3, "missing key 'width'"},
        BadSprite{"MissingHeight", "frames 1\nwidth 3\n" + B, 3, "missing key 'height'"},
        BadSprite{"MissingKeysInHeaderOnlyFile", "width 3\nheight 2\n", 0, "missing key 'frames'"},
        // Each key at most once.
        BadSprite{"DuplicateFrames", H + "frames 1\n" + B, 4, "duplicate key 'frames'"},
        BadSprite{"DuplicateWidth", "frames 1\nwidth 3\nwidth 3\nheight 2\n" + B, 3,
                  "duplicate key 'width'"},
        BadSprite{"DuplicateHeight", H + "height 2\n" + B, 4, "duplicate key 'height'"},
        BadSprite{"DuplicateSlowdown", "slowdown 1\n" + H + "slowdown 1\n" + B, 5,
                  "duplicate key 'slowdown'"},
        BadSprite{"DuplicateColor", "color red\ncolor red\n" + H + B, 2, "duplicate key 'color'"},
        // Values: plain decimal digits in range.
        BadSprite{"FramesNotANumber", "frames two\nwidth 3\nheight 2\n" + B, 1,
                  "frames must be 1 to 1000"},
        BadSprite{"FramesZero", "frames 0\nwidth 3\nheight 2\n" + B, 1, "frames must be 1 to 1000"},
        BadSprite{"FramesTooMany", "frames 1001\nwidth 3\nheight 2\n" + B, 1,
                  "frames must be 1 to 1000"},
        BadSprite{"FramesAbsurdlyLong", "frames 1" + std::string(40, '0') + "1\n", 1,
                  "frames must be 1 to 1000"},
        BadSprite{"WidthTrailingLetter", "frames 1\nwidth 3x\nheight 2\n" + B, 2,
                  "width must be 1 to 1000"},
        BadSprite{"WidthWithPlusSign", "frames 1\nwidth +3\nheight 2\n" + B, 2,
                  "width must be 1 to 1000"},
        BadSprite{"WidthWithSpaceInside", "frames 1\nwidth 3 0\nheight 2\n" + B, 2,
                  "width must be 1 to 1000"},
        BadSprite{"WidthZero", "frames 1\nwidth 0\nheight 2\n" + B, 2, "width must be 1 to 1000"},
        BadSprite{"WidthTooLarge", "frames 1\nwidth 1001\nheight 2\n" + B, 2,
                  "width must be 1 to 1000"},
        BadSprite{"HeightNegative", "frames 1\nwidth 3\nheight -2\n" + B, 3,
                  "height must be 1 to 1000"},
        BadSprite{"HeightZero", "frames 1\nwidth 3\nheight 0\n" + B, 3, "height must be 1 to 1000"},
        BadSprite{"HeightTooLarge", "frames 1\nwidth 3\nheight 1001\n" + B, 3,
                  "height must be 1 to 1000"},
        BadSprite{"SlowdownFraction", H + "slowdown 1.5\n" + B, 4, "slowdown must be 0 to 1000"},
        BadSprite{"SlowdownTooLarge", H + "slowdown 1001\n" + B, 4, "slowdown must be 0 to 1000"},
        BadSprite{"KeyWithoutValue", "frames 1\nwidth\nheight 2\n" + B, 2,
                  "missing value for 'width'"},
        BadSprite{"UnknownKey", H + "colour green\n" + B, 4, "unknown key 'colour'"},
        BadSprite{"FrameWithCountIsNoKey", "frame 1\n" + H + B, 1, "unknown key 'frame'"},
        BadSprite{"UnknownColor", H + "color purple\n" + B, 4, "unknown color 'purple'"},
        BadSprite{"ColorNamesAreLowerCase", H + "color Green\n" + B, 4, "unknown color 'Green'"},
        BadSprite{"EmptyLineInHeader", "frames 1\n\nwidth 3\nheight 2\n" + B, 2,
                  "empty line in header"},
        // Size: refused at the key that makes it too big, before anything is allocated.
        BadSprite{"TooManyCells", "frames 1000\nwidth 1000\nheight 1000\n", 3, "at most 1000000"},
        BadSprite{"TooManyCellsByOne", "width 1000\nheight 1000\nframes 2\n" + B, 3,
                  "at most 1000000"},
        // Frame blocks.
        BadSprite{"EmptyFile", "", 0, "empty file"},
        BadSprite{"HeaderOnly", H, 0, "expected 1 frame, found 0"},
        BadSprite{"TooFewFrames", "frames 2\nwidth 3\nheight 2\n" + B, 0,
                  "expected 2 frames, found 1"},
        // A frame that is short is reported on its own 'frame' line: at the end of the file,
        // and when it has taken the next frame's 'frame' line as a row and the rest then
        // does not fit.
        BadSprite{"LastFrameCutShort", H + "frame\nabc\n", 4, "frame 1 ends after 1 of 2 lines"},
        BadSprite{"SecondFrameCutShort", T + "frame\nab\ncd\nframe\nef\n", 7,
                  "frame 2 ends after 1 of 2 lines"},
        BadSprite{"ShortFrameBeforeAnother",
                  "frames 2\nwidth 5\nheight 3\nframe\nabc\ndef\nframe\nghi\njkl\nmno\n", 4,
                  "frame 1 ends after 2 of 3 lines: line 7 starts the next frame"},
        BadSprite{"ShortFrameBeforeTheLastFrame",
                  "frames 3\nwidth 5\nheight 2\nframe\nab\nframe\ncd\nef\nframe\ngh\nij\n", 4,
                  "frame 1 ends after 1 of 2 lines: line 6 starts the next frame"},
        // Too wide to be a row, a 'frame' line in a narrow sprite gives the same answer.
        BadSprite{"ShortFrameBeforeTheLastLine", T + "frame\nab\nframe\ncd\n", 4,
                  "frame 1 ends after 1 of 2 lines: line 6 starts the next frame"},
        BadSprite{"ShortFrameBeforeTheEnd", T + "frame\nab\nframe\n", 4,
                  "frame 1 ends after 1 of 2 lines: line 6 starts the next frame"},
        BadSprite{"ShortOnlyFrameWithAFrameLineInside",
                  "frames 1\nwidth 5\nheight 2\nframe\nframe\n", 4,
                  "frame 1 ends after 1 of 2 lines"},
        BadSprite{"MissingFrameLine", "frames 2\nwidth 3\nheight 2\n" + B + "abc\nde\n", 7,
                  "expected 'frame' line"},
        BadSprite{"TooManyLines", H + B + "fgh\n", 7, "text after the last frame"},
        BadSprite{"TooManyFrames", H + B + B, 7, "text after the last frame"},
        BadSprite{"CommentAfterTheHeaderIsText", H + B + "# done\n", 7,
                  "text after the last frame"},
        BadSprite{"LineTooWide", H + "frame\nabcd\nde\n", 5, "line wider than width 3"},
        BadSprite{"MultiByteLineTooWide", H + "frame\nabc\n\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\n", 6,
                  "line wider than width 3"},
        // Characters: no tabs or controls anywhere, strictly valid UTF-8.
        BadSprite{"TabInFrame", H + "frame\na\tc\nde\n", 5, "tab or control character"},
        BadSprite{"TabInHeader", "frames 1\nwidth\t3\nheight 2\n" + B, 2,
                  "tab or control character"},
        BadSprite{"TabInComment", "#\tnote\n" + H + B, 1, "tab or control character"},
        BadSprite{"LoneCarriageReturn", H + "frame\na\rc\nde\n", 5, "tab or control character"},
        BadSprite{"NulByte", H + "frame\nab" + std::string(1, '\0') + "\nde\n", 5,
                  "tab or control character"},
        BadSprite{"Delete", H + "frame\nab\x7F\nde\n", 5, "tab or control character"},
        BadSprite{"C1Control", H + "frame\nab\xC2\x85\nde\n", 5, "tab or control character"},
        BadSprite{"StrayContinuationByte", H + "frame\na\x80\nde\n", 5, "invalid UTF-8"},
        BadSprite{"OverlongTwoBytes", H + "frame\n\xC0\xAF\nde\n", 5, "invalid UTF-8"},
        BadSprite{"OverlongThreeBytes", H + "frame\n\xE0\x80\xAF\nde\n", 5, "invalid UTF-8"},
        BadSprite{"OverlongFourBytes", H + "frame\n\xF0\x80\x80\xAF\nde\n", 5, "invalid UTF-8"},
        BadSprite{"Surrogate", H + "frame\n\xED\xA0\x80\nde\n", 5, "invalid UTF-8"},
        BadSprite{"PastU10FFFF", H + "frame\n\xF4\x90\x80\x80\nde\n", 5, "invalid UTF-8"},
        BadSprite{"ByteFF", H + "frame\n\xFF\nde\n", 5, "invalid UTF-8"},
        BadSprite{"TruncatedAtLineEnd", H + "frame\nab\xE2\x82\nde\n", 5, "invalid UTF-8"},
        BadSprite{"TruncatedAtFileEnd", H + "frame\nabc\nd\xF0\x9F\x98", 6, "invalid UTF-8"},
        BadSprite{"InvalidInHeader", "frames 1\nwidth 3\nheight 2\ncolor gr\xE9y\n" + B, 4,
                  "invalid UTF-8"},
        BadSprite{"InvalidAfterLastFrame", H + B + "\xFF\n", 7, "invalid UTF-8"},
        // A byte-order mark is skipped only at the very start of the file.
        BadSprite{"ByteOrderMarkOnly", BOM, 0, "empty file"},
        BadSprite{"SecondByteOrderMark", BOM + BOM + H + B, 1,
                  R"(unknown key '\xEF\xBB\xBFframes')"},
        BadSprite{"ByteOrderMarkOnALaterLine", "frames 1\n" + BOM + "width 3\nheight 2\n" + B, 2,
                  R"(unknown key '\xEF\xBB\xBFwidth')"}),
    [](const testing::TestParamInfo<BadSprite>& param_info) {
        // Without this function GoogleTest would number the cases, and inserting one would rename
        // those after it.
        return std::string(param_info.param.name);
    });

TEST(SpriteParser, ReadsTheDocumentedExample) {
    const auto sprite = parseOrFail(DESIGN_EXAMPLE);
    // Ends the test on null, because the checks below read through the pointer.
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getFrameCount(), 2);
    EXPECT_EQ(sprite->getWidth(), 5);
    EXPECT_EQ(sprite->getHeight(), 3);
    EXPECT_EQ(sprite->getSlowdown(), 4);
    EXPECT_EQ(sprite->getColor(), df::GREEN);
    EXPECT_EQ(rows(sprite->getFrame(0)), (std::vector<std::string>{"  ^  ", " /|\\ ", "  |  "}));
    EXPECT_EQ(rows(sprite->getFrame(1)), (std::vector<std::string>{"  ^  ", " /|\\ ", " / \\ "}));
    // The cells include the padding: 5 * 3 = 15, although the text of the frame has fewer
    // characters.
    EXPECT_EQ(sprite->getFrame(0).getCells().size(), 15U);
}

TEST(SpriteParser, SkipsAByteOrderMarkAtTheStart) {
    // In the second text the mark stands before a comment. If it were left in place, the line
    // would no longer begin with '#' and would be read as an unknown key. That text also mixes one
    // CRLF line with LF lines.
    for (const std::string& text : {"\xEF\xBB\xBF" + DESIGN_EXAMPLE,
                                    "\xEF\xBB\xBF# saved by an editor\r\n" + DESIGN_EXAMPLE}) {
        const auto sprite = parseOrFail(text);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getFrameCount(), 2);
        EXPECT_EQ(rows(sprite->getFrame(0))[0], "  ^  ");
    }
}

// A carriage return is dropped only as part of a line end; the table above has one in mid-line
// that is refused as a control character.
TEST(SpriteParser, ReadsCrlfLineEndsLikeLf) {
    std::string crlf;
    for (const char c : DESIGN_EXAMPLE) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    const auto lf = parseOrFail(DESIGN_EXAMPLE);
    const auto sprite = parseOrFail(crlf);
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->getFrameCount(), 2);
    EXPECT_EQ(sprite->getFrame(0).getCells(), lf->getFrame(0).getCells());
    EXPECT_EQ(sprite->getFrame(1).getCells(), lf->getFrame(1).getCells());
}

TEST(SpriteParser, PadsShortAndEmptyLinesWithSpaces) {
    // The second row is an empty line, which is a blank row inside a frame but an error in the
    // header. The third row shows that leading spaces are kept.
    const auto sprite = parseOrFail("frames 1\nwidth 4\nheight 3\nframe\nab\n\n   x\n");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(rows(sprite->getFrame(0)), (std::vector<std::string>{"ab  ", "    ", "   x"}));
}

TEST(SpriteParser, CountsAMultiByteCharacterAsOneColumn) {
    // Two-, three- and four-byte characters fill a width of exactly 3.
    const auto sprite =
        parseOrFail("frames 1\nwidth 3\nheight 1\nframe\n\xC3\xA9\xE2\x86\x92\xF0\x9F\x98\x80\n");
    ASSERT_NE(sprite, nullptr);
    const df::Frame& frame = sprite->getFrame(0);
    // The row is 2 + 3 + 4 = 9 bytes but 3 columns, so a width counted in bytes would refuse it.
    // The first character decodes as (0x03 << 6) | 0x29 = 0xE9.
    EXPECT_EQ(frame.at(0, 0), U'\u00E9');
    EXPECT_EQ(frame.at(1, 0), U'\u2192');
    EXPECT_EQ(frame.at(2, 0), U'\U0001F600');
}

TEST(SpriteParser, TakesCommentsAndKeysInAnyOrderBeforeTheFirstFrame) {
    // Header keys have no fixed order, and lines that begin with '#' are skipped between them. A
    // slowdown of 0 is the lowest value allowed, whereas frames, width and height start at 1.
    const auto sprite = parseOrFail(
        "# an arrow\ncolor red\nheight 2\n# size below\nwidth 3\nslowdown 0\nframes 1\n" + B);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getColor(), df::RED);
    EXPECT_EQ(sprite->getSlowdown(), 0);
    EXPECT_EQ(rows(sprite->getFrame(0)), (std::vector<std::string>{"abc", "de "}));
}

TEST(SpriteParser, DefaultsToSlowdownOneAndWhite) {
    // Leaves out the two optional keys, slowdown and color; a header without one of the other
    // three is refused.
    const auto sprite = parseOrFail(H + B);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getSlowdown(), 1);
    EXPECT_EQ(sprite->getColor(), df::WHITE);
    EXPECT_TRUE(sprite->getLabel().empty());
}

TEST(SpriteParser, AcceptsEndingsWithoutNewlineOrWithBlankLines) {
    // Covers a last row without a newline, blank lines with and without spaces, and a blank CRLF
    // line. Only blank text may follow the last frame; a comment there is refused, as the table
    // shows.
    for (const std::string& text : {H + "frame\nabc\nde", H + B + "\n\n   \n", H + B + "\r\n"}) {
        const auto sprite = parseOrFail(text);
        ASSERT_NE(sprite, nullptr) << text;
        EXPECT_EQ(rows(sprite->getFrame(0)), (std::vector<std::string>{"abc", "de "}));
    }
}

// With height 1, the line after 'abc' is where a new frame is due, so the indented 'frame' opens
// the second one instead of becoming a row.
TEST(SpriteParser, ToleratesSpacesAroundKeysValuesAndFrameLines) {
    const auto sprite =
        parseOrFail("frames   2 \n  width 3\nheight 1   \nframe \nabc\n  frame\nd\n");
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->getFrameCount(), 2);
    EXPECT_EQ(rows(sprite->getFrame(1)), (std::vector<std::string>{"d  "}));
}

// Rows are taken by count, not by content: the first 'frame' opens the block and the next two
// lines are its rows. The same holds for '#', which begins a comment only in the header. Without
// its last line this text is the table's ShortOnlyFrameWithAFrameLineInside, which is refused.
TEST(SpriteParser, TakesAFrameLineAsContentInsideAFrame) {
    const auto sprite = parseOrFail("frames 1\nwidth 5\nheight 2\nframe\nframe\n#\n");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(rows(sprite->getFrame(0)), (std::vector<std::string>{"frame", "#    "}));
}

TEST(SpriteParser, ReadsEveryColorName) {
    // This list is written by hand, so a color name added to the parser has to be added here to be
    // tested.
    const std::vector<std::pair<std::string, df::Color>> colors = {
        {"black", df::BLACK},   {"red", df::RED},    {"green", df::GREEN},
        {"yellow", df::YELLOW}, {"blue", df::BLUE},  {"magenta", df::MAGENTA},
        {"cyan", df::CYAN},     {"white", df::WHITE}};
    for (const auto& [name, color] : colors) {
        std::string text = H;
        text += "color ";
        text += name;
        text += "\n";
        text += B;
        const auto sprite = parseOrFail(text);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_EQ(sprite->getColor(), color) << name;
    }
}

// The limits of 1000 per side and 1,000,000 cells are both inclusive: 1 * 1000 * 1000 must pass,
// while TooManyCellsByOne fails with a second frame of that size.
TEST(SpriteParser, ReadsTheLargestAllowedSprite) {
    // One frame of 1000 x 1000: exactly the cell limit.
    std::string text = "frames 1\nwidth 1000\nheight 1000\nframe\n";
    const std::string line(1000, 'x');
    for (int i = 0; i < 1000; ++i) {
        text += line + "\n";
    }
    const auto sprite = parseOrFail(text);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getFrame(0).getCells().size(), 1'000'000U);
    EXPECT_EQ(sprite->getFrame(0).at(999, 999), U'x');
}

TEST(SpriteParser, ShortensAHugeUnknownKeyInTheMessage) {
    df::Diagnostic error;
    // The key has 100,000 characters but the message must stay below 100, so error text does not
    // grow with the input. It still shows the first letters of the key.
    EXPECT_EQ(df::parseSprite(std::string(100'000, 'k') + " 1\n", error), nullptr);
    EXPECT_EQ(error.line, 1);
    EXPECT_NE(error.message.find("unknown key 'kkk"), std::string::npos);
    EXPECT_LT(error.message.size(), 100U);
}

TEST(ParsedSprite, HandsOutAnEmptyFrameForIndicesOutOfRange) {
    const auto sprite = parseOrFail(DESIGN_EXAMPLE);
    ASSERT_NE(sprite, nullptr);
    // The sprite has frames 0 and 1, so 2 is the first index past the end. An index out of range
    // gives a frame of 0 x 0 rather than an error, so reading its size needs no check of the index
    // first.
    for (const int index : {-1, 2, 1000}) {
        const df::Frame& frame = sprite->getFrame(index);
        EXPECT_EQ(frame.getWidth(), 0) << index;
        EXPECT_EQ(frame.getHeight(), 0) << index;
        EXPECT_TRUE(frame.getCells().empty()) << index;
    }
}

TEST(ParsedSprite, FrameIsBlankOutsideItself) {
    const auto sprite = parseOrFail("frames 1\nwidth 2\nheight 2\nframe\nab\ncd\n");
    ASSERT_NE(sprite, nullptr);
    const df::Frame& frame = sprite->getFrame(0);
    EXPECT_EQ(frame.at(1, 1), U'd');
    // These positions lie just outside the 2 x 2 frame, the last one in both directions. Each
    // coordinate needs its own check: with cells kept row by row, (2, 0) would otherwise land on
    // index 0 * 2 + 2 = 2, which is 'c'.
    for (const auto& [x, y] :
         {std::pair{-1, 0}, std::pair{0, -1}, std::pair{2, 0}, std::pair{0, 2}, std::pair{2, 2}}) {
        EXPECT_EQ(frame.at(x, y), U' ') << x << "," << y;
    }
}

TEST(ParsedSprite, RefusesAFrameOfAnotherSize) {
    const auto sprite = parseOrFail(DESIGN_EXAMPLE);
    ASSERT_NE(sprite, nullptr);
    // Each text has as many characters as its own size asks for, 4 * 3 = 12 and 5 * 2 = 10, so the
    // mismatch with 5 x 3 is what gives -1. A refused frame leaves the count at 2; the matching
    // one returns 0 and raises it to 3.
    EXPECT_EQ(sprite->addFrame(df::Frame(4, 3, std::u32string(12, U'x'))), -1);
    EXPECT_EQ(sprite->addFrame(df::Frame(5, 2, std::u32string(10, U'x'))), -1);
    EXPECT_EQ(sprite->getFrameCount(), 2);
    EXPECT_EQ(sprite->addFrame(df::Frame(5, 3, std::u32string(15, U'x'))), 0);
    EXPECT_EQ(sprite->getFrameCount(), 3);
}

}  // namespace
