/*
 * Hands the left lane's table entry to the shared moving-arrow setup and event rule.
 */
#include "LeftArrowMoving.h"

#include "Lane.h"

LeftArrowMoving::LeftArrowMoving() { setUpMovingArrow(*this, LANES[LANE_LEFT]); }

int LeftArrowMoving::eventHandler(const df::Event* p_e) {
    return handleMovingArrowEvent(*this, LANES[LANE_LEFT], p_e);
}
