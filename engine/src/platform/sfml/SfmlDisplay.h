#pragma once

#include "df/Configuration.h"
#include "platform/DisplayBackend.h"
#include "platform/FramePacer.h"
#include "platform/sfml/BatchPresenter.h"
#include "platform/sfml/DisplayProbe.h"
#include "platform/sfml/GlyphAtlas.h"
#include "platform/sfml/LetterboxWindow.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace df {

/// The game window, in three parts: the window itself (fullscreen and letterboxing), the glyph
/// atlas, and the presenter that keeps a step's picture as vertex batches and shows it (whole, or
/// only where it changed). This class joins them to the engine and paces frames between steps.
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
    void beginFrame() override { m_p_presenter->beginFrame(); }
    /// Adds the character's quad, centred on view position (x, y) in cells, to the still batch or,
    /// while a motion is set, to the moving one.
    void drawCh(float x, float y, char32_t ch, Color color) override {
        m_p_presenter->drawCh(x, y, ch, color);
    }
    void setMotion(float dx, float dy) override { m_p_presenter->setMotion(dx, dy); }
    /// The step's picture is complete; it is drawn when shown (present, or the frame pacer).
    void endFrame(int /*step*/) override { m_p_presenter->endFrame(); }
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
    void invalidate() { m_p_presenter->invalidate(); }

    static constexpr int REFRESH_FRAMES = BatchPresenter::REFRESH_FRAMES;
    static constexpr float WHOLE_FRAME_SHARE = BatchPresenter::WHOLE_FRAME_SHARE;
    static constexpr int64_t SLOW_FRAME_US = BatchPresenter::SLOW_FRAME_US;
    /// Whether frames redraw only where they changed (frame_redraw = changed and a driver that
    /// can show part of a frame, with no vertical sync to wait for).
    [[nodiscard]] bool redrawsChangesOnly() const { return m_window.redrawsChangesOnly(); }
    /// Frames shown so far whole, and redrawn only where they changed.
    [[nodiscard]] uint64_t wholeFrames() const { return m_p_presenter->wholeFrames(); }
    [[nodiscard]] uint64_t partialFrames() const { return m_p_presenter->partialFrames(); }
    /// The window; it lives as long as this display.
    [[nodiscard]] sf::RenderWindow* window() { return &m_window.window(); }

    /// Switches between the window of the configured size and a borderless window over the
    /// whole desktop; logs the switch. Every key event survives it: where the X server can, the
    /// same window is switched in place; elsewhere the keys pending in the old window are kept
    /// and come out of pollEvent before the new window's.
    void toggleFullscreen();
    [[nodiscard]] bool isFullscreen() const { return m_window.isFullscreen(); }
    /// The window's next event; false when none is left.
    bool pollEvent(sf::Event& event) { return m_window.pollEvent(event); }

    /// The window was resized to width × height pixels: a size beyond the desktop (or the
    /// driver's largest texture) is cut back, with one log line the first time; then the picture
    /// is letterboxed into it.
    void windowResized(unsigned width, unsigned height);
    /// Fits the configured pixel area into a window of width × height pixels, keeping its aspect,
    /// centred between black bars.
    void letterbox(unsigned width, unsigned height);

private:
    bool init(const Configuration& config, const DisplayProbe& probe, std::string& error);
    void startPacing(const Configuration& config, const DisplayProbe& probe);
    bool showFrameAt(float step_fraction) override;

    LetterboxWindow m_window;
    std::optional<GlyphAtlas> m_atlas;  ///< made once the font is loaded
    std::unique_ptr<BatchPresenter> m_p_presenter;
    std::unique_ptr<FramePacer> m_p_pacer;
};

}  // namespace df
