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

/// Rows below the targets' centre at which the label stands: under the target sprites.
constexpr float ROWS_BELOW_TARGETS = 3.0F;

float labelRow() {
    const int h = static_cast<int>(df::WM().getBoundary().getVertical());
    return static_cast<float>(h - TARGET_ROWS_ABOVE_BOTTOM) + ROWS_BELOW_TARGETS;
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
    const int w = static_cast<int>(df::WM().getBoundary().getHorizontal());
    setPosition(df::Vector(static_cast<float>(w) / 2.0F, labelRow()));
}

TimingLabel::~TimingLabel() { m_alive = false; }

int TimingLabel::shownSteps() {
    const int frame_ms = std::max(1, df::GM().getFrameTime());
    return std::max(1, (1000 + frame_ms - 1) / frame_ms);
}

std::string TimingLabel::text(int ms) {
    const std::string value = HitTiming::signedMs(ms) + " ms";
    return ms > 0 ? value + " late" : ms < 0 ? value + " early" : value;
}

int TimingLabel::draw() {
    const HitTiming::Shown* p_shown = HitTiming::lastShown();
    if (p_shown == nullptr || df::GM().getStepCount() - p_shown->step >= shownSteps()) {
        return 0;
    }
    const Lane& lane = LANES[p_shown->lane];
    const df::Sprite* p_sprite = df::RM().getSprite(lane.sprite_label);
    const df::Color color = p_sprite != nullptr ? p_sprite->getColor() : df::WHITE;
    const int w = static_cast<int>(df::WM().getBoundary().getHorizontal());
    const df::Vector at(static_cast<float>(w) / 2.0F + lane.x_offset, labelRow());
    return df::DM().drawString(at, text(p_shown->ms), df::CENTER_JUSTIFIED, color);
}
