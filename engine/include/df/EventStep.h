#pragma once

#include "df/Event.h"

namespace df {

inline constexpr char STEP_EVENT[] = "df-step";

/// Sent once at the start of every step of the game loop to objects interested in STEP_EVENT.
class EventStep : public Event {
public:
    EventStep();
    explicit EventStep(int step_count);

    void setStepCount(int step_count) { m_step_count = step_count; }
    /// The number of the step this event starts; 0 for the first step.
    [[nodiscard]] int getStepCount() const { return m_step_count; }

private:
    int m_step_count = 0;
};

}  // namespace df
