/*
 * Ties the right target arrow to the shared lane rules, with a handled step separate from the
 * other lanes'.
 */
#include "RightArrow.h"

#include "Lane.h"

int RightArrow::m_last_handled_step = 0;

RightArrow::RightArrow() { setUpTargetArrow(*this, LANES[LANE_RIGHT]); }

int RightArrow::eventHandler(const df::Event* p_e) {
    return handleTargetArrowEvent(*this, LANES[LANE_RIGHT], p_e, m_last_handled_step);
}

void RightArrow::sendPoints(const df::Object* p_other) const { sendHitPoints(*this, *p_other); }
