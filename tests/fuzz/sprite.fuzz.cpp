// Fuzzes the sprite file parser. Besides not crashing, it must keep its contract: a rejected file
// gets one short, printable message at a line that exists; an accepted one is a sprite within the
// size limits, made of printable characters, that reads back the same when written out again.

#include "FuzzCheck.h"
#include "SpriteParser.h"
#include "Utf8.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The index of a name is the numeric value of its color, because writeSprite casts getColor() to
// an index. A changed order would write the wrong name and the color comparison in sameSprite
// would fail.
constexpr std::array<const char*, 8> COLOR_NAMES = {"black", "red",     "green", "yellow",
                                                    "blue",  "magenta", "cyan",  "white"};

// Refuses the control characters below 0x20, DEL, the range 0x80 to 0x9F, surrogates and values
// past the end of Unicode. Space (0x20) and 0xA0 are the first values accepted after the two
// control ranges.
bool printable(char32_t cp) {
    return cp >= 0x20U && cp != 0x7FU && !(cp >= 0x80U && cp <= 0x9FU) &&
           !(cp >= 0xD800U && cp <= 0xDFFFU) && cp <= 0x10FFFFU;
}

/// The sprite as a file the parser accepts.
std::string writeSprite(const df::Sprite& sprite) {
    // The five header lines come first, then a "frame" line before the rows of each frame.
    // COLOR_NAMES.at() throws on a color outside the table, so checkAccepted tests the color's
    // range before it calls this.
    std::string out = "frames " + std::to_string(sprite.getFrameCount()) + "\nwidth " +
                      std::to_string(sprite.getWidth()) + "\nheight " +
                      std::to_string(sprite.getHeight()) + "\nslowdown " +
                      std::to_string(sprite.getSlowdown()) + "\ncolor " +
                      COLOR_NAMES.at(static_cast<std::size_t>(sprite.getColor())) + "\n";
    for (int f = 0; f < sprite.getFrameCount(); ++f) {
        const df::Frame& frame = sprite.getFrame(f);
        out += "frame\n";
        for (int y = 0; y < frame.getHeight(); ++y) {
            // Every cell is written, trailing spaces included, so a row has exactly width
            // characters, though it may take more bytes in UTF-8.
            for (int x = 0; x < frame.getWidth(); ++x) {
                df::appendUtf8(out, frame.at(x, y));
            }
            out += '\n';
        }
    }
    return out;
}

// The frame counts are compared before the loop, so an index below a's count is valid for b too.
// Cells are compared whole, frame by frame.
bool sameSprite(const df::Sprite& a, const df::Sprite& b) {
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight() ||
        a.getSlowdown() != b.getSlowdown() || a.getColor() != b.getColor() ||
        a.getFrameCount() != b.getFrameCount()) {
        return false;
    }
    for (int f = 0; f < a.getFrameCount(); ++f) {
        if (a.getFrame(f).getCells() != b.getFrame(f).getCells()) {
            return false;
        }
    }
    return true;
}

// Checks the limits first and the round trip last, so writeSprite runs only after the sizes, the
// color and the cells have been checked.
void checkAccepted(const df::Sprite& sprite) {
    const int width = sprite.getWidth();
    const int height = sprite.getHeight();
    const int frames = sprite.getFrameCount();
    FUZZ_CHECK(width >= 1 && width <= 1000);
    FUZZ_CHECK(height >= 1 && height <= 1000);
    FUZZ_CHECK(frames >= 1 && frames <= 1000);
    // The three limits above would still allow 1000 * 1000 * 1000, a billion cells. The product is
    // held to a million, so a sprite of 1000 by 1000 can have one frame only. The cast makes the
    // multiplication 64-bit.
    FUZZ_CHECK(static_cast<std::int64_t>(frames) * width * height <= 1'000'000);
    FUZZ_CHECK(sprite.getSlowdown() >= 0 && sprite.getSlowdown() <= 1000);
    FUZZ_CHECK(sprite.getColor() >= df::BLACK && sprite.getColor() <= df::WHITE);
    for (int f = 0; f < frames; ++f) {
        const df::Frame& frame = sprite.getFrame(f);
        FUZZ_CHECK(frame.getWidth() == width && frame.getHeight() == height);
        FUZZ_CHECK(frame.getCells().size() ==
                   static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (const char32_t cp : frame.getCells()) {
            // This matters for the round trip as well: a newline held in a cell would split its
            // row when written out.
            FUZZ_CHECK(printable(cp));
        }
    }

    df::Diagnostic error;
    const auto again = df::parseSprite(writeSprite(sprite), error);
    // A null result means the parser refused the text, so this check has to stand before the
    // dereference below.
    FUZZ_CHECK(again != nullptr);
    FUZZ_CHECK(sameSprite(sprite, *again));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    df::Diagnostic error;
    const auto sprite = df::parseSprite(text, error);
    if (sprite) {
        checkAccepted(*sprite);
    } else {
        fuzzcheck::checkMessage(error, fuzzcheck::lineCount(text), /*line_zero_allowed=*/true);
    }
    return 0;
}
