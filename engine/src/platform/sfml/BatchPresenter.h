#pragma once

#include "df/Color.h"
#include "platform/sfml/FrameDamage.h"
#include "platform/sfml/GlyphAtlas.h"
#include "platform/sfml/LetterboxWindow.h"
#include "platform/sfml/SubBufferCopy.h"

#include <SFML/Graphics/Vertex.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace df {

/// A step's picture as vertex batches, and its showing in the window.
///
/// Every character is a glyph quad from the font's texture (or an exact solid shape), centred at
/// its exact pixel position. The drawing is kept in two batches: what stays put, and what moves
/// (with its motion), so that frames between steps can show the movers further along without the
/// world being drawn again. A frame that looks like the one on screen is not shown again; where
/// the window can show part of a frame, only the rectangles that changed are redrawn.
class BatchPresenter {
public:
    /// picture_w × picture_h is the logical pixel area, cell_w × cell_h a character cell; the
    /// window and the atlas outlive this presenter.
    BatchPresenter(LetterboxWindow& window, GlyphAtlas& atlas, float picture_w, float picture_h,
                   float cell_w, float cell_h, std::size_t cells);

    /// Empties both batches; keeps their storage.
    void beginFrame();
    /// Adds the character's quad, centred on view position (x, y) in cells, to the still batch
    /// or, while a motion is set, to the moving one.
    void drawCh(float x, float y, char32_t ch, Color color);
    void setMotion(float dx, float dy);
    /// The step's picture is complete.
    void endFrame();

    /// Whether a picture waits to be shown.
    [[nodiscard]] bool picturePending() const { return m_picture_pending; }
    /// Whether the frame about to be shown would look like the one on screen (paced: frames
    /// come between steps, so movers are elsewhere in each). Counts the repeats: an unchanged
    /// screen is still redrawn every REFRESH_FRAMES frames. Drops the pending picture when true.
    bool skipRepeat(bool paced);
    /// Whether the driver is so slow that this frame is left out, so that drawing takes at most
    /// half the time.
    [[nodiscard]] bool tooSoonAfterDearFrame() const;
    /// Draws the still part and the movers step_fraction along, and shows the result.
    void render(float step_fraction);
    /// The next frame is drawn and shown whole, even if it did not change.
    void invalidate() {
        m_must_draw = true;
        m_buffer_valid = false;
    }

    [[nodiscard]] uint64_t wholeFrames() const { return m_whole_frames; }
    [[nodiscard]] uint64_t partialFrames() const { return m_partial_frames; }

    /// Frames an unchanged screen waits before it is drawn again anyway.
    static constexpr int REFRESH_FRAMES = 15;
    /// Beyond this share of the picture's area changed, a frame is drawn whole: a few large
    /// clipped redraws cost more than one whole one.
    static constexpr float WHOLE_FRAME_SHARE = 0.5F;
    /// A frame that costs more than this (microseconds) marks the driver as too slow to draw
    /// every step.
    static constexpr int64_t SLOW_FRAME_US = 20000;
    /// How a software driver rasterises a triangle can depend on the triangles before it in its
    /// draw, within runs of this many from the draw's start: measured under Mesa's llvmpipe, a
    /// redraw that started elsewhere left single pixels at glyph edges one level off the whole
    /// frame. A redraw therefore starts at the start of such a run.
    static constexpr std::size_t REDRAW_RUN_TRIANGLES = 64;

private:
    /// Redraws the damaged rectangles of the back buffer and shows them.
    void renderDamage();
    void renderWhole();
    /// Draws the picture into buffers still at the window's size before a resize, where a swap
    /// shows it in the resized window, and swaps: the driver fits its buffers to the window only
    /// at a swap, and the swap shows this picture rather than the one before.
    void swapToNewSize();
    void drawBatches();
    /// Draws the parts of batch that a redraw clipped to reach needs.
    void drawRanges(const std::vector<sf::Vertex>& batch, const DamageRect& reach);
    /// The window pixels (OpenGL's convention) that cover rect of the picture, with a pixel
    /// to spare on each side, within the window.
    [[nodiscard]] GlRect windowPixels(const DamageRect& rect) const;

    LetterboxWindow& m_window;
    GlyphAtlas& m_atlas;
    float m_width;  ///< the logical pixel area that the view always shows
    float m_height;
    float m_cell_w;
    float m_cell_h;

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

    bool m_buffer_valid = false;  ///< the back buffer holds m_buffer_still and m_buffer_moved
    std::vector<sf::Vertex> m_buffer_still;
    /// m_still is what m_buffer_still holds: between two steps' pictures only the movers change.
    bool m_still_drawn = false;
    std::vector<sf::Vertex> m_buffer_moved;
    FrameDamage m_damage;
    std::vector<VertexRange> m_ranges;  ///< what one damaged rectangle redraws
    uint64_t m_whole_frames = 0;
    uint64_t m_partial_frames = 0;
};

}  // namespace df
