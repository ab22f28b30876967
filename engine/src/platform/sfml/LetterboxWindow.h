#pragma once

#include "df/Configuration.h"
#include "platform/sfml/DisplayProbe.h"
#include "platform/sfml/SfmlInputFile.h"
#include "platform/sfml/SubBufferCopy.h"
#include "platform/sfml/WindowLimits.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/String.hpp>
#include <SFML/Window/Event.hpp>

#include <deque>
#include <memory>
#include <string>

namespace df {

/// The game's window and the font whose textures live in its GL context: the window of the
/// configured size or fullscreen, with the picture (a fixed pixel area) fitted into it between
/// black bars. It also knows whether the driver can show part of a frame.
class LetterboxWindow {
public:
    LetterboxWindow() = default;
    LetterboxWindow(const LetterboxWindow&) = delete;
    LetterboxWindow& operator=(const LetterboxWindow&) = delete;
    LetterboxWindow(LetterboxWindow&&) = delete;
    LetterboxWindow& operator=(LetterboxWindow&&) = delete;
    ~LetterboxWindow();

    /// Loads the font file; false with the reason in error.
    bool loadFont(const std::string& path, std::string& error);
    [[nodiscard]] const sf::Font& font() const { return m_p_surface->font; }

    /// Opens the window for a picture of size pixels (already within the desktop's limit), as
    /// config has it: fullscreen or not, following the display's vertical sync or not, frames
    /// redrawn only where they changed or whole. False when it cannot be opened.
    bool open(const Configuration& config, PixelSize size, PixelSize limit);
    [[nodiscard]] sf::RenderWindow& window() { return m_p_surface->window; }

    /// Switches between the window of the configured size and a borderless window over the
    /// whole desktop, keeping every key event (see XFullscreen.h); logs the switch.
    void toggleFullscreen();
    [[nodiscard]] bool isFullscreen() const { return m_fullscreen; }
    /// The window's next event, those kept from a window re-created first; false when none is
    /// left.
    bool pollEvent(sf::Event& event);

    /// The window was resized to width × height pixels: a size beyond the limit is cut back,
    /// with one log line the first time; then the picture is letterboxed into it.
    void resized(unsigned width, unsigned height);
    /// Fits the picture into a window of width × height pixels, keeping its aspect, centred
    /// between black bars.
    void letterbox(unsigned width, unsigned height);

    /// Where the picture is in the window, in pixels; the window's size as the last resize had
    /// it.
    [[nodiscard]] const sf::IntRect& viewport() const { return m_viewport; }
    [[nodiscard]] unsigned width() const { return m_width; }
    [[nodiscard]] unsigned height() const { return m_height; }
    /// Whether the size changed since the last call: the driver's buffers must follow.
    bool takeSizeChanged();
    /// The size of the driver's buffers: the window's when it was made or last swapped (the
    /// driver fits them to the window only at a swap).
    [[nodiscard]] PixelSize bufferSize() const { return m_buffer; }
    /// Swaps the buffers; from then on they have the window's size.
    void swap();

    /// Whether frames redraw only what changed (frame_redraw = changed, a driver that can show
    /// part of a frame, no vertical sync to wait for), and the copy that shows those parts.
    [[nodiscard]] bool redrawsChangesOnly() const { return m_partial; }
    [[nodiscard]] const SubBufferCopy& subBuffer() const { return *m_p_sub_buffer; }
    [[nodiscard]] bool vsyncAsked() const { return m_vsync_asked; }
    [[nodiscard]] bool vsync() const { return m_vsync; }
    /// The refresh rate of the monitor under the window's centre, else of the screen, else 0;
    /// source says which.
    [[nodiscard]] int refreshRate(const DisplayProbe& probe, std::string& source) const;

private:
    /// (Re)creates the window, fullscreen or at the picture's size. False when it cannot.
    bool create(bool fullscreen);
    /// Switches the open window to fullscreen or back without re-creating it; false when the
    /// display cannot.
    bool switchInPlace(bool fullscreen);
    /// Keeps the window's pending key events before it is re-created.
    void keepPendingKeys();

    SfmlInputFile m_font_file;  // declared first: the font reads its glyphs from it
    /// The window and the font, whose textures live in the window's GL context. Held apart so
    /// that they can be abandoned rather than destroyed when the X connection is lost.
    struct Surface {
        sf::Font font;
        sf::RenderWindow window;
    };
    std::unique_ptr<Surface> m_p_surface = std::make_unique<Surface>();
    sf::String m_title;
    PixelSize m_picture;
    PixelSize m_limit;
    bool m_resize_cut_logged = false;
    bool m_fullscreen = false;
    bool m_vsync_asked = false;    ///< render_rate = 0: follow the display
    bool m_vsync = false;          ///< frames wait for the display's vertical blank
    bool m_redraw_changes = true;  ///< frame_redraw = changed
    bool m_partial = false;
    std::unique_ptr<SubBufferCopy> m_p_sub_buffer;  ///< null until a window is open
    std::deque<sf::Event> m_kept_events;  ///< from a window since re-created, oldest first
    sf::IntRect m_viewport;
    unsigned m_width = 0;  ///< as the last resize or letterbox had it
    unsigned m_height = 0;
    bool m_size_changed = false;
    PixelSize m_buffer;
};

}  // namespace df
