/*
 * Tests the size arithmetic that keeps a window within what the screen and graphics can hold.
 * windowLimit works out a limit, fitKeepingAspect scales a size down to it, and clampEachSide cuts
 * width and height separately. A zero in a limit means that side is unknown and does not restrict.
 */
#include "platform/sfml/WindowLimits.h"

#include <gtest/gtest.h>

namespace {

using df::PixelSize;

struct FitCase {
    PixelSize wanted;
    PixelSize limit;
    PixelSize fitted;
};

// The side that exceeds its limit by the larger factor sets the scale. For 16384x12288 that is
// 1280/16384, which turns 12288 into 960; for the strip, 100 * 1280 / 30000 = 4.27 becomes 4.
TEST(WindowLimits, FitKeepsTheAspectAndOnlyEverShrinks) {
    const FitCase cases[] = {
        {{1024, 768}, {1280, 1024}, {1024, 768}},      // fits: unchanged
        {{1280, 1024}, {1280, 1024}, {1280, 1024}},    // exactly the limit
        {{16384, 12288}, {1280, 1024}, {1280, 960}},   // 4:3, width decides
        {{16384, 16384}, {1280, 1024}, {1024, 1024}},  // square, height decides
        {{30000, 100}, {1280, 1024}, {1280, 4}},       // a strip
        {{100000, 1}, {1280, 1024}, {1280, 1}},        // never below one pixel
        {{4000, 3000}, {0, 0}, {4000, 3000}},          // nothing known: no limit
        {{4000, 3000}, {2000, 0}, {2000, 1500}},       // only the width known
    };
    for (const FitCase& c : cases) {
        const PixelSize got = df::fitKeepingAspect(c.wanted, c.limit);
        EXPECT_EQ(got, c.fitted) << c.wanted.width << "x" << c.wanted.height << " in "
                                 << c.limit.width << "x" << c.limit.height << " gave " << got.width
                                 << "x" << got.height;
    }
}

TEST(WindowLimits, ClampCutsEachSideAlone) {
    EXPECT_EQ(df::clampEachSide({30000, 30000}, {1280, 1024}), (PixelSize{1280, 1024}));
    EXPECT_EQ(df::clampEachSide({800, 30000}, {1280, 1024}), (PixelSize{800, 1024}));
    EXPECT_EQ(df::clampEachSide({800, 600}, {1280, 1024}), (PixelSize{800, 600}));
    EXPECT_EQ(df::clampEachSide({800, 600}, {0, 0}), (PixelSize{800, 600}));
}

TEST(WindowLimits, TheLimitIsTheDesktopAndTheLargestTexture) {
    EXPECT_EQ(df::windowLimit({1920, 1080}, 16384), (PixelSize{1920, 1080}));
    // The texture size caps both sides: 20000 and 9000 each become 8192.
    EXPECT_EQ(df::windowLimit({20000, 9000}, 8192), (PixelSize{8192, 8192}));
    EXPECT_EQ(df::windowLimit({0, 0}, 8192), (PixelSize{8192, 8192}));
    EXPECT_EQ(df::windowLimit({1920, 1080}, 0), (PixelSize{1920, 1080}));
}

}  // namespace
