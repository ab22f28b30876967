#pragma once

#include "SfmlInputFile.h"
#include "df/Configuration.h"
#include "platform/DisplayBackend.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace df {

/// The game window: every character is a glyph quad from the font's texture, centred at its exact
/// pixel position, all of a frame drawn in one batch.
class SfmlDisplay : public DisplayBackend {
    struct PassKey {
        explicit PassKey() = default;
    };

public:
    /// Opens the window and loads the font. Returns null with error set when there is no display,
    /// the font cannot be loaded or the window cannot be opened. Never aborts the process.
    static std::unique_ptr<SfmlDisplay> open(const Configuration& config, std::string& error);

    /// Only for open(): constructing the window's members needs a reachable display.
    explicit SfmlDisplay(PassKey /*key*/) {}
    SfmlDisplay(const SfmlDisplay&) = delete;
    SfmlDisplay& operator=(const SfmlDisplay&) = delete;
    SfmlDisplay(SfmlDisplay&&) = delete;
    SfmlDisplay& operator=(SfmlDisplay&&) = delete;
    ~SfmlDisplay() override;

    /// Empties the batch; keeps its storage.
    void beginFrame() override;
    /// Adds the character's quad, centred on view position (x, y) in cells.
    void drawCh(float x, float y, char32_t ch, Color color) override;
    /// Clears the window and draws the batch into the back buffer, unless the frame is the one
    /// already on screen (see present).
    void endFrame(int step) override;
    /// Shows the back buffer. A frame identical to the one on screen is not shown again: on a
    /// still screen that is most of the window's cost. It is still redrawn every
    /// REFRESH_FRAMES frames, and after a resize or a regained focus, so that a window the
    /// system has covered and uncovered does not stay stale.
    void present() override;
    /// The next frame is drawn and shown even if it did not change.
    void invalidate() { m_must_draw = true; }

    /// Frames an unchanged screen waits before it is drawn again anyway.
    static constexpr int REFRESH_FRAMES = 15;
    /// The window; it lives as long as this display.
    [[nodiscard]] sf::RenderWindow* window() { return &m_window; }

    /// Fits the configured pixel area into a window of width × height pixels, keeping its aspect,
    /// centred between black bars.
    void letterbox(unsigned width, unsigned height);

private:
    /// A glyph's quad relative to its cell centre, and its rectangle in the font texture (pixels).
    struct GlyphQuad {
        float left = 0, top = 0, right = 0, bottom = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        bool valid = false;
    };

    bool init(const Configuration& config, std::string& error);
    [[nodiscard]] GlyphQuad makeQuad(char32_t ch) const;
    const GlyphQuad& quadFor(char32_t ch);
    void forgetGlyphsIfTextureChanged();

    SfmlInputFile m_font_file;  // declared first: the font reads its glyphs from it
    sf::Font m_font;
    sf::RenderWindow m_window;
    std::vector<sf::Vertex> m_vertices;
    std::vector<sf::Vertex> m_shown;  ///< the frame on screen
    bool m_must_draw = true;
    bool m_frame_drawn = false;  ///< endFrame drew into the back buffer
    int m_unchanged_frames = 0;
    std::array<GlyphQuad, 128> m_ascii{};
    std::unordered_map<char32_t, GlyphQuad> m_others;
    sf::Vector2u m_texture_size;
    unsigned m_char_size = 0;
    float m_width = 0;  ///< the logical pixel area that the view always shows
    float m_height = 0;
    float m_cell_w = 0;
    float m_cell_h = 0;
    float m_line_top = 0;  ///< the top of the font's line, relative to its baseline
    float m_scale_x = 1;   ///< stretches a glyph's advance to the cell's width
    float m_scale_y = 1;   ///< stretches the font's line to the cell's height
};

}  // namespace df
