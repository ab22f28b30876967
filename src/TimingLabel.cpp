/*
 * Draws the last hit's timing error beside the targets, reading it afresh from HitTiming at each
 * draw instead of storing it. The label stays in the world between hits and simply draws nothing
 * once the error is too old. m_alive, set by the constructor and cleared by the destructor, lets
 * show() be called repeatedly without making a second label.
 */
#include "TimingLabel.h"

#include "HitTiming.h"
#include "Lane.h"
#include "df/DisplayManager.h"
#include "df/GameManager.h"
#include "df/ResourceManager.h"
#include "df/Solidness.h"
#include "df/Sprite.h"
#include "df/Vector.h"
#include "df/WorldManager.h"

#include <algorithm>

namespace {

/// Columns right of the middle at which the label begins: on the targets' row, past the right
/// lane's arrows (17 + half of 11 columns), where no arrow ever passes.
constexpr float COLUMNS_RIGHT_OF_MIDDLE = 24.0F;

df::Vector labelPlace() {
    const int w = static_cast<int>(df::WM().getBoundary().getHorizontal());
    const int h = static_cast<int>(df::WM().getBoundary().getVertical());
    return {static_cast<float>(w) / 2.0F + COLUMNS_RIGHT_OF_MIDDLE,
            static_cast<float>(h - TARGET_ROWS_ABOVE_BOTTOM)};
}

}  // namespace

bool TimingLabel::m_alive = false;

void TimingLabel::show() {
    if (!m_alive) {
        new TimingLabel;
    }
}

TimingLabel::TimingLabel() {
    m_alive = true;
    setType(TIMING_LABEL_TYPE);
    setSolidness(df::SPECTRAL);
    setAltitude(2);
    setPosition(labelPlace());
}

TimingLabel::~TimingLabel() { m_alive = false; }

int TimingLabel::shownSteps() {
    const int frame_ms = std::max(1, df::GM().getFrameTime());
    // Rounds up to whole steps: at 33 ms a step, 1032 / 33 gives 31.
    return std::max(1, (1000 + frame_ms - 1) / frame_ms);
}

std::string TimingLabel::text(int ms) {
    const std::string value = HitTiming::signedMs(ms) + " ms";
    return ms > 0 ? value + " late" : ms < 0 ? value + " early" : value;
}

int TimingLabel::draw() {
    const HitTiming::Shown* p_shown = HitTiming::lastShown();
    // With 31 shown steps, a hit made in step 100 is drawn up to step 130.
    if (p_shown == nullptr || df::GM().getStepCount() - p_shown->step >= shownSteps()) {
        return 0;
    }
    const Lane& lane = LANES[p_shown->lane];
    const df::Sprite* p_sprite = df::RM().getSprite(lane.sprite_label);
    // A lane whose sprite was not loaded still gets its text, in white.
    const df::Color color = p_sprite != nullptr ? p_sprite->getColor() : df::WHITE;
    return df::DM().drawString(labelPlace(), text(p_shown->ms), df::LEFT_JUSTIFIED, color);
}
