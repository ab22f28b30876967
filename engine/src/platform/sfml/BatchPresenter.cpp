#include "platform/sfml/BatchPresenter.h"

#include "platform/SteadyTime.h"
#include "platform/sfml/SolidShapes.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/View.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace df {

namespace {

GlRect united(const GlRect& a, const GlRect& b) {
    const int left = std::min(a.x, b.x);
    const int bottom = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int top = std::max(a.y + a.height, b.y + b.height);
    return {left, bottom, right - left, top - bottom};
}

sf::Color toSfColor(Color color) {
    switch (color) {
        case BLACK:
            return {0, 0, 0};
        case RED:
            return {230, 70, 70};
        case GREEN:
            return {90, 210, 90};
        case YELLOW:
            return {240, 220, 60};
        case BLUE:
            return {80, 130, 250};
        case MAGENTA:
            return {220, 90, 220};
        case CYAN:
            return {70, 210, 220};
        case WHITE:
        case UNDEFINED_COLOR:
            break;
    }
    return {235, 235, 235};
}

}  // namespace

BatchPresenter::BatchPresenter(LetterboxWindow& window, GlyphAtlas& atlas, float picture_w,
                               float picture_h, float cell_w, float cell_h, std::size_t cells)
    : m_window(window),
      m_atlas(atlas),
      m_width(picture_w),
      m_height(picture_h),
      m_cell_w(cell_w),
      m_cell_h(cell_h) {
    m_still.reserve(cells * 6U);
    m_still_shown.reserve(cells * 6U);
}

void BatchPresenter::beginFrame() {
    m_still.clear();
    m_moving.clear();
    m_moving_motion.clear();
}

void BatchPresenter::setMotion(float dx, float dy) { m_motion = {dx * m_cell_w, dy * m_cell_h}; }

void BatchPresenter::drawCh(float x, float y, char32_t ch, Color color) {
    const bool moving = m_motion.x != 0.0F || m_motion.y != 0.0F;
    std::vector<sf::Vertex>& out = moving ? m_moving : m_still;
    // The character drawn at (x, y) is centred where the headless grid's cell (x, y) has its
    // centre, so whole positions land mid-cell and fractions move it smoothly between cells.
    const float cx = (x + 0.5F) * m_cell_w;
    const float cy = (y + 0.5F) * m_cell_h;
    const sf::Color c = toSfColor(color);
    if (!appendSolidShape(out, {cx, cy, m_cell_w, m_cell_h}, ch, c)) {
        const GlyphQuad& quad = m_atlas.quadFor(ch);
        if (quad.right <= quad.left) {
            return;
        }
        const sf::Vertex top_left({cx + quad.left, cy + quad.top}, c, {quad.u0, quad.v0});
        const sf::Vertex top_right({cx + quad.right, cy + quad.top}, c, {quad.u1, quad.v0});
        const sf::Vertex bottom_left({cx + quad.left, cy + quad.bottom}, c, {quad.u0, quad.v1});
        const sf::Vertex bottom_right({cx + quad.right, cy + quad.bottom}, c, {quad.u1, quad.v1});
        out.push_back(top_left);
        out.push_back(top_right);
        out.push_back(bottom_left);
        out.push_back(bottom_left);
        out.push_back(top_right);
        out.push_back(bottom_right);
    }
    if (moving) {
        m_moving_motion.resize(out.size(), m_motion);
    }
}

void BatchPresenter::endFrame() {
    if (m_atlas.refreshIfTextureChanged()) {
        m_buffer_valid = false;
    }
    if (m_picture_pending && !m_picture_unchanged) {
        m_must_draw = true;  // the picture before this one was never shown
    }
    const bool still_same = sameVertices(m_still, m_still_shown);
    if (!still_same) {
        m_still_shown = m_still;
        m_still_drawn = false;
    }
    const bool moving_same = sameVertices(m_moving, m_moving_shown);
    if (!moving_same) {
        m_moving_shown = m_moving;
    }
    m_picture_unchanged = still_same && moving_same;
    m_picture_pending = true;
}

bool BatchPresenter::skipRepeat(bool paced) {
    // Movers are somewhere else in every paced frame; one frame per step shows them at the step.
    const bool same = (!m_picture_pending || m_picture_unchanged) && (m_moving.empty() || !paced);
    if (same && !m_must_draw && ++m_unchanged_frames < REFRESH_FRAMES) {
        m_picture_pending = false;
        return true;
    }
    return false;
}

bool BatchPresenter::tooSoonAfterDearFrame() const {
    // The cheaper of the last two frames decides: one dear frame (the first, while the driver
    // warms up) does not start dropping.
    const int64_t cost = std::min(m_frame_cost, m_previous_frame_cost);
    return cost > SLOW_FRAME_US && steadyMicros() - m_last_shown_end < cost;
}

void BatchPresenter::render(float step_fraction) {
    m_picture_pending = false;
    const int64_t begin = steadyMicros();
    m_moved.assign(m_moving.begin(), m_moving.end());
    for (std::size_t i = 0; i < m_moved.size(); ++i) {
        m_moved[i].position += m_moving_motion[i] * step_fraction;
    }
    bool whole = true;
    if (m_window.redrawsChangesOnly() && m_buffer_valid) {
        m_damage.clear();
        if (!m_still_drawn) {
            m_damage.compare(m_buffer_still, m_still);
        }
        m_damage.compare(m_buffer_moved, m_moved);
        // Nothing changed, yet the frame is shown: a refresh of a screen that may have been
        // covered, which must be whole.
        whole = m_damage.empty() || m_damage.area() > WHOLE_FRAME_SHARE * m_width * m_height;
    }
    if (whole) {
        renderWhole();
    } else {
        renderDamage();
    }
    if (!m_still_drawn) {
        m_buffer_still.assign(m_still.begin(), m_still.end());
        m_still_drawn = true;
    }
    m_buffer_moved.swap(m_moved);
    m_must_draw = false;
    m_unchanged_frames = 0;
    m_last_shown_end = steadyMicros();
    m_previous_frame_cost = m_frame_cost;
    m_frame_cost = m_last_shown_end - begin;
}

void BatchPresenter::renderWhole() {
    const bool partial = m_window.redrawsChangesOnly();
    if (m_window.takeSizeChanged() && partial) {
        // Copies never make the driver fit its buffers to a resized window; a swap does.
        swapToNewSize();
    }
    drawBatches();
    if (partial) {
        m_window.subBuffer().copy(
            {0, 0, static_cast<int>(m_window.width()), static_cast<int>(m_window.height())});
    } else {
        m_window.swap();
    }
    m_buffer_valid = partial;
    ++m_whole_frames;
}

void BatchPresenter::drawBatches() {
    sf::RenderWindow& window = m_window.window();
    window.clear(sf::Color::Black);
    const sf::RenderStates glyphs(&m_atlas.texture());
    if (!m_still.empty()) {
        window.draw(m_still.data(), m_still.size(), sf::Triangles, glyphs);
    }
    if (!m_moved.empty()) {
        window.draw(m_moved.data(), m_moved.size(), sf::Triangles, glyphs);
    }
}

void BatchPresenter::swapToNewSize() {
    sf::RenderWindow& window = m_window.window();
    const PixelSize buffer = m_window.bufferSize();
    if (buffer.width != m_window.width() || buffer.height != m_window.height()) {
        // A swap shows the buffer from the window's top-left corner, while OpenGL counts the
        // viewport's rows from the buffer's bottom, and SFML from the window's: the view moves
        // by the difference of the heights to land where the resized window shows it.
        const sf::View letterboxed = window.getView();
        const sf::IntRect& at = m_window.viewport();
        const auto window_w = static_cast<float>(m_window.width());
        const auto window_h = static_cast<float>(m_window.height());
        const int top =
            at.top + static_cast<int>(m_window.height()) - static_cast<int>(buffer.height);
        // SFML rounds a viewport's top by adding one half and cutting the fraction off, towards
        // zero: a row above the window needs one less to come out whole.
        const float top_rows = top >= 0 ? static_cast<float>(top) : static_cast<float>(top) - 1.0F;
        sf::View shifted = letterboxed;
        shifted.setViewport({static_cast<float>(at.left) / window_w, top_rows / window_h,
                             static_cast<float>(at.width) / window_w,
                             static_cast<float>(at.height) / window_h});
        window.setView(shifted);
        drawBatches();
        window.setView(letterboxed);
    }
    m_window.swap();
}

void BatchPresenter::renderDamage() {
    sf::RenderWindow& window = m_window.window();
    const sf::IntRect& viewport = m_window.viewport();
    // windowPixels rounds each rectangle out and adds a pixel: up to two pixels, here in the
    // picture's units, where a triangle still reaches into the clipped rectangle.
    const float reach_x =
        viewport.width > 0 ? 2.0F * m_width / static_cast<float>(viewport.width) : 2.0F;
    const float reach_y =
        viewport.height > 0 ? 2.0F * m_height / static_cast<float>(viewport.height) : 2.0F;
    std::optional<GlRect> shown;
    for (const DamageRect& rect : m_damage.rects()) {
        const GlRect pixels = windowPixels(rect);
        if (pixels.width <= 0 || pixels.height <= 0) {
            continue;
        }
        const DamageRect reach{rect.left - reach_x, rect.top - reach_y, rect.right + reach_x,
                               rect.bottom + reach_y};
        m_window.subBuffer().clip(pixels);
        window.clear(sf::Color::Black);
        // Each batch as the whole frame draws it: one draw after the other.
        drawRanges(m_still, reach);
        drawRanges(m_moved, reach);
        shown = shown ? united(*shown, pixels) : pixels;
    }
    m_window.subBuffer().unclip();
    if (shown) {
        // One copy of the rectangles' bounds: the back buffer is right between them too, and
        // one copy costs less than several.
        m_window.subBuffer().copy(*shown);
    }
    ++m_partial_frames;
}

void BatchPresenter::drawRanges(const std::vector<sf::Vertex>& batch, const DamageRect& reach) {
    m_ranges.clear();
    appendRedrawRanges(batch, reach, REDRAW_RUN_TRIANGLES, m_ranges);
    const sf::RenderStates glyphs(&m_atlas.texture());
    for (const VertexRange& range : m_ranges) {
        m_window.window().draw(batch.data() + range.first, range.count, sf::Triangles, glyphs);
    }
}

GlRect BatchPresenter::windowPixels(const DamageRect& rect) const {
    const sf::IntRect& viewport = m_window.viewport();
    const float scale_x = static_cast<float>(viewport.width) / m_width;
    const float scale_y = static_cast<float>(viewport.height) / m_height;
    const auto x0 = static_cast<float>(viewport.left);
    const auto y0 = static_cast<float>(viewport.top);
    const auto window_w = static_cast<int>(m_window.width());
    const auto window_h = static_cast<int>(m_window.height());
    const int left = std::max(0, static_cast<int>(std::floor(x0 + rect.left * scale_x)) - 1);
    const int right =
        std::min(window_w, static_cast<int>(std::ceil(x0 + rect.right * scale_x)) + 1);
    const int top = std::max(0, static_cast<int>(std::floor(y0 + rect.top * scale_y)) - 1);
    const int bottom =
        std::min(window_h, static_cast<int>(std::ceil(y0 + rect.bottom * scale_y)) + 1);
    // OpenGL counts rows from the window's bottom.
    return {left, window_h - bottom, right - left, bottom - top};
}

}  // namespace df
