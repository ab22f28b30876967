// The floor under the window and memory figures: what SFML alone costs for the least work each
// figure of the game needs, with no engine in the process. The other benchmarks run this program
// and set their game rows beside its figures, so every ratio is taken within one run.
//
//   bench_floor first-frame             open the game's 1024 x 768 window, show one cleared frame
//   bench_floor memory WAV SECONDS      the same window cleared at 30 frames a second, an OpenAL
//                                       device and WAV streamed, for SECONDS
//   bench_floor quads FONT FRAMES       80 x 24 glyph quads from the font's texture, every one
//                                       changing each frame, one draw a frame, shown unpaced;
//                                       then the same number of cleared frames
//
// quads prints lines "FLOOR <name> <seconds>" (CPU and wall time per frame) for the caller.

#include <SFML/Audio/Music.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/System/Sleep.hpp>
#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

constexpr unsigned WINDOW_W = 1024;
constexpr unsigned WINDOW_H = 768;
constexpr int COLUMNS = 80;
constexpr int ROWS = 24;
constexpr int WARM_UP_FRAMES = 10;

void openWindow(sf::RenderWindow& window) {
    window.create(sf::VideoMode(WINDOW_W, WINDOW_H), "floor", sf::Style::Default);
    window.setVerticalSyncEnabled(false);
    window.setFramerateLimit(0);
}

void showCleared(sf::RenderWindow& window) {
    window.clear(sf::Color::Black);
    window.display();
}

int firstFrame() {
    sf::RenderWindow window;
    openWindow(window);
    showCleared(window);
    return 0;
}

int memory(const char* wav, int seconds) {
    sf::RenderWindow window;
    openWindow(window);
    sf::Music music;
    if (!music.openFromFile(wav)) {
        std::fprintf(stderr, "bench_floor: cannot open %s\n", wav);
        return 1;
    }
    music.play();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        sf::Event event{};
        while (window.pollEvent(event)) {
        }
        showCleared(window);
        sf::sleep(sf::milliseconds(33));
    }
    return 0;
}

int64_t processCpuNanos() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

int64_t wallNanos() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

/// One glyph's quad relative to its cell's centre, and its texture rectangle: the glyph's box
/// with a pixel of padding, scaled so that a full block fills the cell, as the engine draws it.
struct Glyph {
    sf::FloatRect box;
    sf::FloatRect tex;
};

/// Builds the quads of every cell for frame `frame`: the same twelve characters as the game's
/// full-frame benchmark, shifted by one each frame so that every cell changes.
void buildQuads(sf::VertexArray& quads, const std::array<Glyph, 12>& glyphs, int frame) {
    const float cell_w = static_cast<float>(WINDOW_W) / COLUMNS;
    const float cell_h = static_cast<float>(WINDOW_H) / ROWS;
    std::size_t v = 0;
    for (int y = 0; y < ROWS; ++y) {
        for (int x = 0; x < COLUMNS; ++x) {
            const Glyph& g = glyphs[static_cast<std::size_t>(x + 3 * y + frame) % glyphs.size()];
            const float left = (static_cast<float>(x) + 0.5F) * cell_w + g.box.left;
            const float top = (static_cast<float>(y) + 0.5F) * cell_h + g.box.top;
            const float right = left + g.box.width;
            const float bottom = top + g.box.height;
            const std::array<sf::Vector2f, 4> pos{sf::Vector2f(left, top), sf::Vector2f(right, top),
                                                  sf::Vector2f(right, bottom),
                                                  sf::Vector2f(left, bottom)};
            const std::array<sf::Vector2f, 4> tex{
                sf::Vector2f(g.tex.left, g.tex.top),
                sf::Vector2f(g.tex.left + g.tex.width, g.tex.top),
                sf::Vector2f(g.tex.left + g.tex.width, g.tex.top + g.tex.height),
                sf::Vector2f(g.tex.left, g.tex.top + g.tex.height)};
            for (const int corner : {0, 1, 2, 0, 2, 3}) {
                const auto c = static_cast<std::size_t>(corner);
                quads[v++] = sf::Vertex(pos[c], sf::Color::White, tex[c]);
            }
        }
    }
}

/// CPU and wall time per frame of `frames` frames made by `frame`, after a warm-up.
template <typename Frame>
void timeFrames(const char* name, int frames, Frame frame) {
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        frame(i);
    }
    const int64_t cpu0 = processCpuNanos();
    const int64_t wall0 = wallNanos();
    for (int i = 0; i < frames; ++i) {
        frame(i);
    }
    const double n = frames;
    std::printf("FLOOR %s_cpu %.9f\nFLOOR %s_wall %.9f\n", name,
                static_cast<double>(processCpuNanos() - cpu0) * 1e-9 / n, name,
                static_cast<double>(wallNanos() - wall0) * 1e-9 / n);
}

int quads(const char* font_file, int frames) {
    sf::Font font;
    if (!font.loadFromFile(font_file)) {
        std::fprintf(stderr, "bench_floor: cannot load the font %s\n", font_file);
        return 1;
    }
    // The size at which a full block is as tall as a cell, as the engine picks it.
    constexpr unsigned PROBE = 64;
    const float probe_h = font.getGlyph(0x2588, PROBE, false).bounds.height;
    const auto size = static_cast<unsigned>(
        std::lround(static_cast<float>(WINDOW_H) / ROWS * PROBE / (probe_h > 0 ? probe_h : 77)));
    constexpr std::array<sf::Uint32, 12> CHARS{'#',    '=',    'A',    'z',    '7',    '*',
                                               0x2588, 0x2500, 0x2502, 0x25C0, 0x25B2, 0x25B6};
    const float cell_w = static_cast<float>(WINDOW_W) / COLUMNS;
    const float cell_h = static_cast<float>(WINDOW_H) / ROWS;
    const sf::Glyph& block = font.getGlyph(0x2588, size, false);
    const float line_top = block.bounds.top;
    const float scale_x = cell_w / block.advance;
    const float scale_y = cell_h / block.bounds.height;
    constexpr float PAD = 1.0F;
    std::array<Glyph, 12> glyphs{};
    for (std::size_t i = 0; i < CHARS.size(); ++i) {
        const sf::Glyph& glyph = font.getGlyph(CHARS[i], size, false);
        const sf::FloatRect b = glyph.bounds;
        const sf::IntRect r = glyph.textureRect;
        glyphs[i].box =
            sf::FloatRect(-cell_w / 2.0F + (b.left - PAD) * scale_x,
                          -cell_h / 2.0F + (b.top - line_top - PAD) * scale_y,
                          (b.width + 2.0F * PAD) * scale_x, (b.height + 2.0F * PAD) * scale_y);
        glyphs[i].tex = sf::FloatRect(
            static_cast<float>(r.left) - PAD, static_cast<float>(r.top) - PAD,
            static_cast<float>(r.width) + 2.0F * PAD, static_cast<float>(r.height) + 2.0F * PAD);
    }
    sf::RenderWindow window;
    openWindow(window);
    sf::VertexArray vertices(sf::Triangles, static_cast<std::size_t>(COLUMNS * ROWS * 6));
    const sf::Texture& texture = font.getTexture(size);
    timeFrames("quads", frames, [&](int frame) {
        sf::Event event{};
        while (window.pollEvent(event)) {
        }
        buildQuads(vertices, glyphs, frame);
        window.clear(sf::Color::Black);
        window.draw(vertices, sf::RenderStates(&texture));
        window.display();
    });
    timeFrames("clear", frames, [&](int) {
        sf::Event event{};
        while (window.pollEvent(event)) {
        }
        showCleared(window);
    });
    return 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: bench_floor first-frame | memory WAV SECONDS | quads FONT FRAMES\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "first-frame" && argc == 2) {
        return firstFrame();
    }
    if (mode == "memory" && argc == 4) {
        return memory(argv[2], std::max(1, std::atoi(argv[3])));
    }
    if (mode == "quads" && argc == 4) {
        return quads(argv[2], std::max(1, std::atoi(argv[3])));
    }
    return usage();
}
