/*
 * Hands the up lane's target arrow to the shared lane functions, with one handled-step value
 * across all instances.
 */
#include "UpArrow.h"

#include "Lane.h"

int UpArrow::m_last_handled_step = 0;

UpArrow::UpArrow() { setUpTargetArrow(*this, LANES[LANE_UP]); }

int UpArrow::eventHandler(const df::Event* p_e) {
    return handleTargetArrowEvent(*this, LANES[LANE_UP], p_e, m_last_handled_step);
}

void UpArrow::sendPoints(const df::Object* p_other) const { sendHitPoints(*this, *p_other); }
