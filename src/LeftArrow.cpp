/*
 * Ties the left target arrow to the shared lane rules, which call sendPoints back when a press
 * hits.
 */
#include "LeftArrow.h"

#include "Lane.h"

int LeftArrow::m_last_handled_step = 0;

LeftArrow::LeftArrow() { setUpTargetArrow(*this, LANES[LANE_LEFT]); }

int LeftArrow::eventHandler(const df::Event* p_e) {
    return handleTargetArrowEvent(*this, LANES[LANE_LEFT], p_e, m_last_handled_step);
}

void LeftArrow::sendPoints(const df::Object* p_other) const { sendHitPoints(*this, *p_other); }
