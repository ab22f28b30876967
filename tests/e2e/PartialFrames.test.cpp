// A window that redraws only where a frame changed must show exactly what drawing the whole frame
// shows. Each case draws a picture, then a changed one (redrawn in part), reads the window back
// from the X server, draws the same picture whole and reads it again: the two must match pixel
// for pixel. Needs an X display (the suite runs under xvfb-run).

#include "platform/sfml/SfmlDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros (None, Bool) would clash with the names above.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Picture = std::function<void(df::SfmlDisplay&)>;

/// The window's pixels as the X server has them, read on the window's own connection, after the
/// copies it was sent.
std::vector<unsigned long> windowPixels(df::SfmlDisplay& display) {
    sf::RenderWindow& window = *display.window();
    std::vector<unsigned long> pixels;
    if (!window.setActive(true)) {
        return pixels;
    }
    Display* connection = glXGetCurrentDisplay();
    if (connection == nullptr) {
        return pixels;
    }
    const sf::Vector2u size = window.getSize();
    XImage* image =
        XGetImage(connection, window.getSystemHandle(), 0, 0, size.x, size.y, AllPlanes, ZPixmap);
    if (image != nullptr) {
        for (unsigned y = 0; y < size.y; ++y) {
            for (unsigned x = 0; x < size.x; ++x) {
                pixels.push_back(XGetPixel(image, static_cast<int>(x), static_cast<int>(y)));
            }
        }
        XDestroyImage(image);
    }
    return pixels;
}

class PartialFrames : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') {
            GTEST_SKIP() << "no X display";
        }
        df::Configuration config;
        config.window_horizontal_pixels = 640;
        config.window_vertical_pixels = 480;
        config.window_horizontal_chars = 40;
        config.window_vertical_chars = 15;
        config.window_title = "df-partial-frames";
        config.font_file = DF_TEST_FONT;
        config.render_rate = df::Configuration::RENDER_RATE_STEP;
        std::string error;
        m_p_display = df::SfmlDisplay::open(config, error);
        ASSERT_NE(m_p_display, nullptr) << error;
        if (!m_p_display->redrawsChangesOnly()) {
            GTEST_SKIP() << "this driver cannot show part of a frame";
        }
        // A new window's first frame is drawn whole: from then on frames can be redrawn in part.
        show([](df::SfmlDisplay& d) { d.drawCh(0, 0, U'.', df::WHITE); });
    }

    /// Draws picture as a step would and shows it. On a slow machine (a sanitizer) the window
    /// leaves out a frame that comes too soon after a dear one; it is shown by a later present.
    void show(const Picture& picture) {
        m_p_display->beginFrame();
        picture(*m_p_display);
        m_p_display->endFrame(m_step++);
        const uint64_t shown = framesShown();
        for (int attempt = 0; attempt < 50 && framesShown() == shown; ++attempt) {
            if (attempt > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            m_p_display->present();
        }
        ASSERT_EQ(framesShown(), shown + 1) << "the frame was never shown";
    }

    [[nodiscard]] uint64_t framesShown() const {
        return m_p_display->wholeFrames() + m_p_display->partialFrames();
    }

    /// Shows before, then after; checks after was redrawn in part and looks as when drawn whole.
    void expectSameAsWhole(const Picture& before, const Picture& after) {
        show(before);
        const uint64_t partial = m_p_display->partialFrames();
        show(after);
        ASSERT_EQ(m_p_display->partialFrames(), partial + 1) << "not redrawn in part";
        const std::vector<unsigned long> in_part = windowPixels(*m_p_display);
        m_p_display->invalidate();
        show(after);
        const std::vector<unsigned long> whole = windowPixels(*m_p_display);
        ASSERT_FALSE(whole.empty());
        ASSERT_EQ(in_part.size(), whole.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            differing += in_part[i] != whole[i] ? 1U : 0U;
        }
        EXPECT_EQ(differing, 0U) << "pixels that differ from the whole frame";
    }

    std::unique_ptr<df::SfmlDisplay> m_p_display;
    int m_step = 0;
};

// A backdrop that fills much of the window: text, box lines and blocks around the movers.
void backdrop(df::SfmlDisplay& d) {
    for (int y = 0; y < 15; ++y) {
        d.drawCh(0, static_cast<float>(y), U'\u2502', df::BLUE);
        d.drawCh(39, static_cast<float>(y), U'\u2502', df::BLUE);
    }
    const std::u32string text = U"score 012345 \u25B2\u25BC\u25C0\u25B6 \u2588\u2593\u2592";
    for (std::size_t i = 0; i < text.size(); ++i) {
        d.drawCh(2.0F + static_cast<float>(i), 1, text[i], df::YELLOW);
    }
}

void arrowAt(df::SfmlDisplay& d, float x, float y) {
    d.setMotion(0, -0.6F);
    d.drawCh(x, y, U'^', df::GREEN);
    d.drawCh(x - 1, y + 1, U'/', df::GREEN);
    d.drawCh(x + 1, y + 1, U'\\', df::GREEN);
    d.drawCh(x, y + 1, U'\u2588', df::GREEN);
    d.setMotion(0, 0);
}

TEST_F(PartialFrames, MoversAtFractionsOfACellOverTheBackdrop) {
    // Fractional positions put glyph edges between pixels, where a clip one pixel short shows.
    expectSameAsWhole(
        [](df::SfmlDisplay& d) {
            backdrop(d);
            arrowAt(d, 10, 9.3F);
            arrowAt(d, 30, 4.15F);
        },
        [](df::SfmlDisplay& d) {
            backdrop(d);
            arrowAt(d, 10, 8.7F);
            arrowAt(d, 30, 3.55F);
        });
}

TEST_F(PartialFrames, MoverCrossingStillText) {
    // The mover is drawn over the text: the redrawn part must draw the text under it again.
    expectSameAsWhole(
        [](df::SfmlDisplay& d) {
            backdrop(d);
            arrowAt(d, 6, 2.2F);
        },
        [](df::SfmlDisplay& d) {
            backdrop(d);
            arrowAt(d, 6, 0.4F);
        });
}

TEST_F(PartialFrames, StillTextChangesAndThingsComeAndGo) {
    // Changed characters, one more object before the others (every later triangle moves along
    // the batch) and one gone.
    expectSameAsWhole(
        [](df::SfmlDisplay& d) {
            backdrop(d);
            d.drawCh(20, 12, U'#', df::RED);
            arrowAt(d, 12, 6);
        },
        [](df::SfmlDisplay& d) {
            d.drawCh(25, 7, U'@', df::CYAN);
            backdrop(d);
            d.drawCh(3, 1, U'9', df::YELLOW);
            arrowAt(d, 12, 5.4F);
            arrowAt(d, 33, 13);
        });
}

TEST_F(PartialFrames, NothingLeftWhereEverythingWent) {
    expectSameAsWhole(
        [](df::SfmlDisplay& d) {
            d.drawCh(5, 3, U'\u2588', df::RED);
            arrowAt(d, 20, 7);
        },
        [](df::SfmlDisplay& d) { d.drawCh(1, 14, U'.', df::WHITE); });
}

}  // namespace
