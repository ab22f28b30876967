#pragma once

#include "df/Color.h"
#include "df/Configuration.h"
#include "df/Manager.h"
#include "df/Vector.h"

#include <memory>
#include <string>
#include <string_view>

namespace sf {
class RenderWindow;
}

namespace df {

class ManagerWiring;

enum Justification { LEFT_JUSTIFIED, CENTER_JUSTIFIED, RIGHT_JUSTIFIED };

/// Draws characters at real positions in view cells into the frame being built; the frame is shown
/// at the start of the next step. In a window or headless, into a text grid.
class DisplayManager : public Manager {
public:
    static DisplayManager& getInstance();
    ~DisplayManager() override;

    /// Lets go of the display. (The game manager starts it on the run's window or text grid.)
    void shutDown();

    /// Draws one character at a position in view cells. Returns 0, or -1 when not started.
    /// Draw routines call it as a statement, so the result may be dropped.
    int drawCh(Vector view_pos, char32_t ch, Color color) const;  // NOLINT(modernize-use-nodiscard)
    /// Draws UTF-8 text on one row; position is its left end, centre or right end.
    int drawString(Vector view_pos, std::string_view text,  // NOLINT(modernize-use-nodiscard)
                   Justification justification, Color color) const;

    /// What is drawn next moves by velocity (cells a step) until the next call; the world sets it
    /// for each object it draws. Between steps a window may draw it that far along, drawing only.
    void setDrawMotion(Vector velocity) const;

    /// View size in characters.
    [[nodiscard]] int getHorizontal() const { return m_chars_h; }
    [[nodiscard]] int getVertical() const { return m_chars_v; }
    /// Window size in pixels.
    [[nodiscard]] int getHorizontalPixels() const { return m_pixels_h; }
    [[nodiscard]] int getVerticalPixels() const { return m_pixels_v; }

    /// Starts building a new frame.
    void beginFrame();
    /// Finishes the frame built in step; headless, writes it to the frame dump when there is one.
    void endFrame(int step);
    /// Shows the last finished frame.
    int swapBuffers();

    /// The game window, or null when running headless.
    [[nodiscard]] sf::RenderWindow* getWindow() const;
    /// Headless: the last finished frame, its rows joined by newlines. Empty in a window.
    [[nodiscard]] std::string getFrameText() const;

private:
    friend class ManagerWiring;
    /// The run's display: what draws the frames, and its window.
    struct Devices;
    DisplayManager();
    std::unique_ptr<Devices> m_p_devices;
    int m_chars_h = 80;
    int m_chars_v = 24;
    int m_pixels_h = 1024;
    int m_pixels_v = 768;
};

inline DisplayManager& DM() { return DisplayManager::getInstance(); }

}  // namespace df
