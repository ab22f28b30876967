/*
 * Builds step events, typed STEP_EVENT, with or without a step count.
 */
#include "df/EventStep.h"

namespace df {

EventStep::EventStep() { setType(STEP_EVENT); }
EventStep::EventStep(int step_count) : m_step_count(step_count) { setType(STEP_EVENT); }

}  // namespace df
