// A window that redraws only where a frame changed must show exactly what drawing the whole frame
// shows. Each case draws a picture, then a changed one (redrawn in part), reads the window back
// from the X server, draws the same picture whole and reads it again: the two must match pixel
// for pixel. Needs an X display (the suite runs under xvfb-run). The letterboxed cases resize
// the window so that the picture is scaled by a fraction and its rectangles fall between pixels.

#include "platform/sfml/SfmlDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

// Last: Xlib's macros (None, Bool) would clash with the names above.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

namespace {

/// The window's pictures as each buffer swap showed them, while recording.
bool g_record_swaps = false;
std::vector<std::vector<uint32_t>> g_swapped;

std::vector<uint32_t> drawablePixels(Display* connection, Window window);

}  // namespace

// Every buffer swap of the process comes here first (the test exports it): a swap shows the back
// buffer whole, so what it showed is read back when recording.
extern "C" void glXSwapBuffers(Display* connection, GLXDrawable drawable) {
    using Swap = void (*)(Display*, GLXDrawable);
    static const auto real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    real(connection, drawable);
    if (g_record_swaps) {
        g_swapped.push_back(drawablePixels(connection, drawable));
    }
}

namespace {

using Picture = std::function<void(df::SfmlDisplay&)>;

/// The window's pixels as the X server has them, after the requests sent on connection.
std::vector<uint32_t> drawablePixels(Display* connection, Window window) {
    std::vector<uint32_t> pixels;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(connection, window, &attributes) == 0) {
        return pixels;
    }
    const auto width = static_cast<unsigned>(attributes.width);
    const auto height = static_cast<unsigned>(attributes.height);
    XImage* image = XGetImage(connection, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return pixels;
    }
    pixels.reserve(static_cast<std::size_t>(width) * height);
    if (image->bits_per_pixel == 32) {
        // Row by row from the image's own memory: a call per pixel makes large windows slow.
        for (unsigned y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line);
            pixels.insert(pixels.end(), row, row + width);
        }
    } else {
        for (unsigned y = 0; y < height; ++y) {
            for (unsigned x = 0; x < width; ++x) {
                pixels.push_back(static_cast<uint32_t>(
                    XGetPixel(image, static_cast<int>(x), static_cast<int>(y))));
            }
        }
    }
    XDestroyImage(image);
    return pixels;
}

/// The window's pixels, read on the window's own connection, after the copies it was sent.
std::vector<uint32_t> windowPixels(df::SfmlDisplay& display) {
    sf::RenderWindow& window = *display.window();
    if (!window.setActive(true)) {
        return {};
    }
    Display* connection = glXGetCurrentDisplay();
    if (connection == nullptr) {
        return {};
    }
    return drawablePixels(connection, window.getSystemHandle());
}

class PartialFrames : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') {
            GTEST_SKIP() << "no X display";
        }
        df::Configuration config;
        config.window_horizontal_pixels = pictureSize().x;
        config.window_vertical_pixels = pictureSize().y;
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

    /// The picture's size in pixels, before any resize of the window.
    [[nodiscard]] virtual sf::Vector2i pictureSize() const { return {640, 480}; }

    /// Resizes the window as its user would, and waits until the server has it at that size.
    void resize(unsigned width, unsigned height) {
        sf::RenderWindow& window = *m_p_display->window();
        window.setSize({width, height});
        for (int attempt = 0; attempt < 100 && window.getSize() != sf::Vector2u(width, height);
             ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_EQ(window.getSize(), sf::Vector2u(width, height));
        m_p_display->windowResized(width, height);
    }

    /// Pixels of the window that differ from the same picture drawn whole.
    std::size_t differingFromWhole(const Picture& picture) {
        const std::vector<uint32_t> shown = windowPixels(*m_p_display);
        m_p_display->invalidate();
        show(picture);
        const std::vector<uint32_t> whole = windowPixels(*m_p_display);
        EXPECT_FALSE(whole.empty());
        EXPECT_EQ(shown.size(), whole.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < whole.size() && i < shown.size(); ++i) {
            differing += shown[i] != whole[i] ? 1U : 0U;
        }
        return differing;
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
        EXPECT_EQ(differingFromWhole(after), 0U) << "pixels that differ from the whole frame";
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

// Random frames of the song screen's kind: the backdrop, a few arrows at fractions of a cell and
// characters here and there, each frame a little on from the one before.
class RandomFrames {
public:
    explicit RandomFrames(unsigned seed) : m_random(seed) {}

    Picture next() {
        std::uniform_real_distribution<float> x(1.0F, 38.0F);
        std::uniform_real_distribution<float> y(0.0F, 13.0F);
        std::uniform_int_distribution<int> count(0, 6);
        std::uniform_int_distribution<int> glyph(0, static_cast<int>(GLYPHS.size()) - 1);
        std::vector<std::pair<float, float>> arrows(static_cast<std::size_t>(count(m_random)));
        for (auto& at : arrows) {
            at = {std::round(x(m_random)), y(m_random)};
        }
        std::vector<std::tuple<float, float, char32_t>> chars(
            static_cast<std::size_t>(count(m_random)));
        for (auto& [cx, cy, ch] : chars) {
            cx = std::round(x(m_random));
            cy = std::round(y(m_random));
            ch = GLYPHS[static_cast<std::size_t>(glyph(m_random))];
        }
        if (arrows.empty() && chars.empty()) {
            // Two empty frames in a row would look the same, and the second would not be shown.
            arrows.emplace_back(20.0F, static_cast<float>(m_frames % 13));
        }
        ++m_frames;
        return [arrows, chars](df::SfmlDisplay& d) {
            backdrop(d);
            for (const auto& [cx, cy, ch] : chars) {
                d.drawCh(cx, cy, ch, df::MAGENTA);
            }
            for (const auto& [ax, ay] : arrows) {
                arrowAt(d, ax, ay);
            }
        };
    }

private:
    static constexpr std::u32string_view GLYPHS = U"#@%*+0\u2588\u2593\u2502\u25B2o";
    std::mt19937 m_random;
    int m_frames = 0;
};

/// Windows whose size scales the 640 x 480 picture by a fraction, letterboxed.
struct WindowSize {
    unsigned width;
    unsigned height;
};

class LetterboxedPartialFrames : public PartialFrames,
                                 public ::testing::WithParamInterface<WindowSize> {};

TEST_P(LetterboxedPartialFrames, RandomFramesMatchTheWholeFrame) {
    resize(GetParam().width, GetParam().height);
    RandomFrames frames(GetParam().width * 7919U + GetParam().height);
    show(frames.next());  // the first frame at the new size is drawn whole
    constexpr int FRAMES = 200;
    int partial = 0;
    int wrong = 0;
    std::size_t worst = 0;
    for (int i = 0; i < FRAMES; ++i) {
        const Picture picture = frames.next();
        const uint64_t before = m_p_display->partialFrames();
        show(picture);
        if (m_p_display->partialFrames() == before) {
            continue;  // drawn whole: nothing to compare
        }
        ++partial;
        const std::size_t differing = differingFromWhole(picture);
        wrong += differing > 0 ? 1 : 0;
        worst = std::max(worst, differing);
    }
    EXPECT_GT(partial, FRAMES / 4) << "too few frames redrawn in part to tell";
    EXPECT_EQ(wrong, 0) << "frames unlike the whole frame; the worst had " << worst
                        << " pixels wrong";
}

INSTANTIATE_TEST_SUITE_P(Sizes, LetterboxedPartialFrames,
                         ::testing::Values(WindowSize{801, 601}, WindowSize{700, 1000},
                                           WindowSize{1001, 333}),
                         [](const ::testing::TestParamInfo<WindowSize>& size) {
                             return std::to_string(size.param.width) + "x" +
                                    std::to_string(size.param.height);
                         });

TEST_F(PartialFrames, FirstFrameAfterAResizeShowsTheNewPicture) {
    const Picture before = [](df::SfmlDisplay& d) {
        backdrop(d);
        arrowAt(d, 10, 9.3F);
    };
    const Picture after = [](df::SfmlDisplay& d) {
        backdrop(d);
        arrowAt(d, 10, 8.7F);
    };
    // Each frame must show its own picture, at the new size, and never the one before: a swap
    // that showed the old back buffer would flash the old picture, unscaled.
    const auto showRecordingSwaps = [this](const Picture& picture) {
        g_swapped.clear();
        g_record_swaps = true;
        show(picture);
        g_record_swaps = false;
    };
    // A swap shows the back buffer from the window's top-left corner, as large as the buffer
    // was: where it reaches, it must show the new picture.
    const auto expectSwapsShowing = [this](const std::vector<uint32_t>& pixels,
                                           sf::Vector2u buffer) {
        const sf::Vector2u size = m_p_display->window()->getSize();
        const unsigned width = std::min(size.x, buffer.x);
        const unsigned height = std::min(size.y, buffer.y);
        // The driver fits its buffers to the window at a swap only, so a resize brings one.
        EXPECT_FALSE(g_swapped.empty()) << "no swap seen after the resize";
        for (const std::vector<uint32_t>& swapped : g_swapped) {
            ASSERT_EQ(swapped.size(), pixels.size());
            std::size_t differing = 0;
            for (unsigned y = 0; y < height; ++y) {
                for (unsigned x = 0; x < width; ++x) {
                    const std::size_t i = static_cast<std::size_t>(y) * size.x + x;
                    differing += swapped[i] != pixels[i] ? 1U : 0U;
                }
            }
            EXPECT_EQ(differing, 0U) << "pixels a swap showed unlike the new picture";
        }
    };
    // The border's last cell (39, 14), in the window's bottom-right corner, shows whether the
    // picture filled the window: drawn to buffers still at the old size, it would be cut or
    // shifted.
    const auto expectCornerDrawn = [this](const std::vector<uint32_t>& pixels) {
        const sf::Vector2u size = m_p_display->window()->getSize();
        const float cell_w = static_cast<float>(size.x) / 40.0F;
        const float cell_h = static_cast<float>(size.y) / 15.0F;
        std::size_t blue = 0;
        for (auto y = static_cast<unsigned>(14.0F * cell_h); y < size.y; ++y) {
            for (auto x = static_cast<unsigned>(39.0F * cell_w); x < size.x; ++x) {
                const uint32_t pixel = pixels.at(static_cast<std::size_t>(y) * size.x + x);
                blue += (pixel & 0xffU) > 0x80U ? 1U : 0U;
            }
        }
        EXPECT_GT(blue, static_cast<std::size_t>(cell_h / 2.0F)) << "the corner cell is not drawn";
    };
    show(before);
    resize(801, 601);
    showRecordingSwaps(after);
    const std::vector<uint32_t> grown = windowPixels(*m_p_display);
    expectSwapsShowing(grown, {640, 480});
    expectCornerDrawn(grown);
    EXPECT_EQ(differingFromWhole(after), 0U) << "pixels unlike the new picture, scaled";
    resize(640, 480);
    showRecordingSwaps(before);
    const std::vector<uint32_t> shrunk = windowPixels(*m_p_display);
    expectSwapsShowing(shrunk, {801, 601});
    expectCornerDrawn(shrunk);
    EXPECT_EQ(differingFromWhole(before), 0U) << "pixels unlike the picture back at its size";
}

}  // namespace
