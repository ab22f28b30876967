/*
 * Ties the moving arrow to the down lane's entry for the shared lane functions.
 */
#include "DownArrowMoving.h"

#include "Lane.h"

DownArrowMoving::DownArrowMoving() { setUpMovingArrow(*this, LANES[LANE_DOWN]); }

int DownArrowMoving::eventHandler(const df::Event* p_e) {
    return handleMovingArrowEvent(*this, LANES[LANE_DOWN], p_e);
}
