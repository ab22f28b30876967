#pragma once

#include "df/Color.h"

#include <string>

namespace df {

class FramePresenter;

/// Where frames go: a real window or the headless text grid. Positions are in view cells; a
/// character is centred on its position.
class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;

    /// Starts a new frame, all blank.
    virtual void beginFrame() = 0;
    virtual void drawCh(float x, float y, char32_t ch, Color color) = 0;
    /// What is drawn next moves by (dx, dy) cells a step, until the next call; (0, 0) for things
    /// that stay put. A window may show it further along between steps; headless ignores it.
    virtual void setMotion(float /*dx*/, float /*dy*/) {}
    /// What shows frames between steps, or null when the display shows one per step.
    [[nodiscard]] virtual FramePresenter* framePresenter() { return nullptr; }
    /// The frame built during step is complete.
    virtual void endFrame(int step) = 0;
    /// Shows the last complete frame.
    virtual void present() = 0;
    /// Headless: the last complete frame as text rows joined by '\n'.
    [[nodiscard]] virtual std::string frameText() const { return {}; }
};

}  // namespace df
