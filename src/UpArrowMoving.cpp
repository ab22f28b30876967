/*
 * Binds the shared moving-arrow set-up and event handling to the up lane.
 */
#include "UpArrowMoving.h"

#include "Lane.h"

UpArrowMoving::UpArrowMoving() { setUpMovingArrow(*this, LANES[LANE_UP]); }

int UpArrowMoving::eventHandler(const df::Event* p_e) {
    return handleMovingArrowEvent(*this, LANES[LANE_UP], p_e);
}
