/*
 * Ties the target arrow to the down lane; the shared lane functions do the work, given the class's
 * last handled step.
 */
#include "DownArrow.h"

#include "Lane.h"

int DownArrow::m_last_handled_step = 0;

DownArrow::DownArrow() { setUpTargetArrow(*this, LANES[LANE_DOWN]); }

int DownArrow::eventHandler(const df::Event* p_e) {
    return handleTargetArrowEvent(*this, LANES[LANE_DOWN], p_e, m_last_handled_step);
}

void DownArrow::sendPoints(const df::Object* p_other) const { sendHitPoints(*this, *p_other); }
