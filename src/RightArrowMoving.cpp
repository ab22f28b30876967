/*
 * Hands the right lane's table entry to the shared moving-arrow setup and event rule.
 */
#include "RightArrowMoving.h"

#include "Lane.h"

RightArrowMoving::RightArrowMoving() { setUpMovingArrow(*this, LANES[LANE_RIGHT]); }

int RightArrowMoving::eventHandler(const df::Event* p_e) {
    return handleMovingArrowEvent(*this, LANES[LANE_RIGHT], p_e);
}
