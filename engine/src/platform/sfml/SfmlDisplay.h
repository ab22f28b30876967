#pragma once

#include "SfmlInputFile.h"
#include "df/Configuration.h"
#include "platform/DisplayBackend.h"
#include "platform/FramePacer.h"
#include "platform/sfml/DisplayProbe.h"
#include "platform/sfml/FrameDamage.h"
#include "platform/sfml/SubBufferCopy.h"
#include "platform/sfml/WindowLimits.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/Window/Event.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace df {

/// The game window: every character is a glyph quad from the font's texture, centred at its exact
/// pixel position. A step's drawing is kept in two batches: what stays put, and what moves (with
/// its motion), so that frames between steps can show the movers further along without the world
/// being drawn again.
class SfmlDisplay : public DisplayBackend, private FrameSink {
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

    /// Empties both batches; keeps their storage.
    void beginFrame() override;
    /// Adds the character's quad, centred on view position (x, y) in cells, to the still batch or,
    /// while a motion is set, to the moving one.
    void drawCh(float x, float y, char32_t ch, Color color) override;
    void setMotion(float dx, float dy) override;
    /// The step's picture is complete; it is drawn when shown (present, or the frame pacer).
    void endFrame(int step) override;
    /// One frame per step: shows the step's picture, unless frames are paced between steps. A
    /// picture identical to the one on screen is not shown again: on a still screen that is most
    /// of the window's cost. It is still redrawn every REFRESH_FRAMES frames, and after a resize
    /// or a regained focus, so that a window the system has covered and uncovered does not stay
    /// stale. On a driver so slow that a frame costs more than SLOW_FRAME_US, frames are dropped
    /// so that drawing takes at most half the time and the steps (and input) go on.
    void present() override;
    /// Shows frames between steps at the rate render_rate chose; null with render_rate = step.
    [[nodiscard]] FramePresenter* framePresenter() override { return m_p_pacer.get(); }
    /// The next frame is drawn and shown whole, even if it did not change.
    void invalidate() {
        m_must_draw = true;
        m_buffer_valid = false;
    }

    /// Frames an unchanged screen waits before it is drawn again anyway.
    static constexpr int REFRESH_FRAMES = 15;
    /// Beyond this share of the picture's area changed, a frame is drawn whole: a few large
    /// clipped redraws cost more than one whole one.
    static constexpr float WHOLE_FRAME_SHARE = 0.5F;
    /// Whether frames redraw only where they changed (frame_redraw = changed and a driver that
    /// can show part of a frame, with no vertical sync to wait for).
    [[nodiscard]] bool redrawsChangesOnly() const { return m_partial; }
    /// Frames shown so far whole, and redrawn only where they changed.
    [[nodiscard]] uint64_t wholeFrames() const { return m_whole_frames; }
    [[nodiscard]] uint64_t partialFrames() const { return m_partial_frames; }
    /// A frame that costs more than this (microseconds) marks the driver as too slow to draw
    /// every step.
    static constexpr int64_t SLOW_FRAME_US = 20000;
    /// The window; it lives as long as this display.
    [[nodiscard]] sf::RenderWindow* window() { return &m_p_surface->window; }

    /// Switches between the window of the configured size and a borderless window over the
    /// whole desktop; logs the switch.
    /// The window keeps every key event across the switch: where the X server can, the same
    /// window is switched in place; elsewhere the keys pending in the old window are kept and
    /// come out of pollEvent before the new window's.
    void toggleFullscreen();
    /// The window's next event, those kept from a window re-created first; false when none is
    /// left.
    bool pollEvent(sf::Event& event);
    [[nodiscard]] bool isFullscreen() const { return m_fullscreen; }

    /// The window was resized to width × height pixels: a size beyond the desktop (or the
    /// driver's largest texture) is cut back, with one log line the first time; then the picture
    /// is letterboxed into it.
    void windowResized(unsigned width, unsigned height);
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

    bool init(const Configuration& config, const DisplayProbe& probe, std::string& error);
    bool openWindow(const Configuration& config, std::string& error);
    void startPacing(const Configuration& config, const DisplayProbe& probe);
    /// The refresh rate of the monitor under the window's centre, else of the screen, else 60;
    /// source says which.
    [[nodiscard]] int displayRefreshRate(const DisplayProbe& probe, std::string& source) const;
    /// (Re)creates the window, fullscreen or at the configured size. False when it cannot.
    bool createWindow(bool fullscreen);
    /// Switches the open window to fullscreen or back without re-creating it; false when the
    /// display cannot.
    bool switchInPlace(bool fullscreen);
    /// Keeps the window's pending key events before it is re-created.
    void keepPendingKeys();
    [[nodiscard]] GlyphQuad makeQuad(char32_t ch) const;
    const GlyphQuad& quadFor(char32_t ch);
    void forgetGlyphsIfTextureChanged();

    SfmlInputFile m_font_file;  // declared first: the font reads its glyphs from it
    /// The window and the font, whose textures live in the window's GL context. Held apart so
    /// that they can be abandoned rather than destroyed when the X connection is lost.
    struct Surface {
        sf::Font font;
        sf::RenderWindow window;
    };
    std::unique_ptr<Surface> m_p_surface = std::make_unique<Surface>();
    sf::String m_title;
    std::deque<sf::Event> m_kept_events;  ///< from a window since re-created, oldest first
    bool m_fullscreen = false;
    bool m_vsync_asked = false;  ///< render_rate = 0: follow the display
    bool m_vsync = false;        ///< frames wait for the display's vertical blank
    bool showFrameAt(float step_fraction) override;
    /// Whether the frame about to be shown would look like the one on screen.
    bool wouldRepeatShownFrame();
    /// Clears, draws the still part and the movers step_fraction along, and shows the result.
    void render(float step_fraction);
    /// Redraws the damaged rectangles of the back buffer and shows them.
    void renderDamage();
    void renderWhole();
    /// The window pixels (OpenGL's convention) that cover rect of the picture, with a pixel
    /// to spare on each side, within the window.
    [[nodiscard]] GlRect windowPixels(const DamageRect& rect) const;

    std::vector<sf::Vertex> m_still;
    std::vector<sf::Vertex> m_moving;
    std::vector<sf::Vector2f> m_moving_motion;  ///< pixels a step, one per moving vertex
    std::vector<sf::Vertex> m_moved;            ///< the movers as a frame shows them
    std::vector<sf::Vertex> m_still_shown;      ///< the still part of the last picture
    std::vector<sf::Vertex> m_moving_shown;
    sf::Vector2f m_motion;           ///< pixels a step of what is being drawn
    bool m_picture_pending = false;  ///< endFrame finished a picture that is not shown yet
    bool m_picture_unchanged = false;
    bool m_must_draw = true;
    int m_unchanged_frames = 0;
    int64_t m_frame_cost = 0;  ///< microseconds the last shown frame took
    int64_t m_previous_frame_cost = 0;
    int64_t m_last_shown_end = 0;  ///< steady microseconds
    std::unique_ptr<FramePacer> m_p_pacer;

    std::unique_ptr<SubBufferCopy> m_p_sub_buffer;  ///< null until a window is open
    bool m_redraw_changes = true;                   ///< frame_redraw = changed
    bool m_partial = false;                         ///< frames redraw only what changed
    bool m_buffer_valid = false;  ///< the back buffer holds m_buffer_still and m_buffer_moved
    bool m_size_changed = false;  ///< since the last frame: the driver's buffers must follow
    std::vector<sf::Vertex> m_buffer_still;
    /// m_still is what m_buffer_still holds: between two steps' pictures only the movers change.
    bool m_still_drawn = false;
    std::vector<sf::Vertex> m_buffer_moved;
    FrameDamage m_damage;
    std::vector<sf::Vertex> m_clipped;  ///< the triangles one damaged rectangle redraws
    sf::IntRect m_viewport;             ///< where the picture is in the window, in pixels
    unsigned m_window_width = 0;        ///< as the last resize or letterbox had it
    unsigned m_window_height = 0;
    uint64_t m_whole_frames = 0;
    uint64_t m_partial_frames = 0;

    PixelSize m_limit;
    bool m_resize_cut_logged = false;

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
