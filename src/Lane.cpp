/*
 * Places a lane's target and moving arrows from its table entry and turns what happens to them
 * into events. A press that lands goes through findMovingArrowOver and then sendHitPoints, while a
 * press on nothing and an arrow leaving the world both end in reportMiss. Points and misses travel
 * through the world manager, so no score is kept here.
 */
#include "Lane.h"

#include "EventMiss.h"
#include "df/Box.h"
#include "df/EventOut.h"
#include "df/EventView.h"
#include "df/Solidness.h"
#include "df/Vector.h"

#include <cmath>

namespace {

/// The world boundary's extents, each truncated to an integer, read as the arrows read them.
struct WorldSize {
    int horizontal;
    int vertical;
};

WorldSize readWorldSize() {
    const int w = static_cast<int>(df::WM().getBoundary().getHorizontal());
    const int h = static_cast<int>(df::WM().getBoundary().getVertical());
    return {w, h};
}

}  // namespace

void setUpTargetArrow(df::Object& arrow, const Lane& lane) {
    arrow.setSprite(lane.sprite_label);
    arrow.setAltitude(0);
    arrow.setType(lane.target_type);
    arrow.setSolidness(df::SOFT);
    arrow.registerInterest(df::KEYBOARD_EVENT);
    const WorldSize size = readWorldSize();
    // With a width of 81 the down target stands at 40 - 8 = 32, its moving arrows at 40.5 - 8 =
    // 32.5.
    const float x = lane.target_halves_as_integer
                        // NOLINTNEXTLINE(bugprone-integer-division): floor(W/2) on purpose
                        ? static_cast<float>(size.horizontal / 2 + static_cast<int>(lane.x_offset))
                        : static_cast<float>(size.horizontal) / 2.0F + lane.x_offset;
    arrow.setPosition(df::Vector(x, static_cast<float>(size.vertical - TARGET_ROWS_ABOVE_BOTTOM)));
}

df::Object* findMovingArrowOver(const df::Object& target, const Lane& lane) {
    // Arrows of other lanes are passed over by type. When two of the lane's arrows overlap the
    // target, the second stays in play for a later press.
    for (df::Object* p_o : df::WM().getCollisions(&target, target.getPosition())) {
        if (p_o->getType() == lane.moving_type) {
            return p_o;
        }
    }
    return nullptr;
}

void sendHitPoints(const df::Object& target, const df::Object& other) {
    const float dy = target.getPosition().getY() - other.getPosition().getY();
    // The closer the arrow, the higher the score: dy = 0 gives 30, and dy = -1.2 gives |1.2 - 30|
    // = 28.8, cut to 28.
    const int points = static_cast<int>(std::fabs(std::fabs(dy) - HIT_SCORE_BASE));
    const df::EventView ev("Points", points, true);
    df::WM().onEvent(&ev);
}

void reportMiss() {
    const EventMiss miss;
    df::WM().onEvent(&miss);
}

void setUpMovingArrow(df::Object& arrow, const Lane& lane) {
    arrow.setSprite(lane.sprite_label);
    arrow.setAltitude(1);
    arrow.setType(lane.moving_type);
    arrow.setSolidness(df::SOFT);
    const WorldSize size = readWorldSize();
    arrow.setPosition(
        df::Vector(static_cast<float>(size.horizontal) / 2.0F + lane.x_offset,
                   static_cast<float>(size.vertical) / 2.0F + MOVING_START_BELOW_MIDDLE));
    arrow.setVelocity(df::Vector(0.0F, -MOVING_SPEED));
    // Comes last because it works from the position and velocity set above.
    HitTiming::noteSpawn(arrow);
}

int handleMovingArrowEvent(df::Object& arrow, const Lane& lane, const df::Event* p_e) {
    if (p_e->getType() == df::OUT_EVENT) {
        if (lane.logs_out) {
            df::LM().writeLog("LEFT ARROW OUT\n");
        }
        reportMiss();
        // Marked rather than deleted, because the arrow's own handler is still running.
        df::WM().markForDelete(&arrow);
    }
    return 0;
}
