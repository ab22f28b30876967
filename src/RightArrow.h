#pragma once

#include "df/Object.h"

/// The right lane's target arrow: stands still in the target row and judges presses of its key.
class RightArrow : public df::Object {
public:
    /// Enters the world at its place in the target row; the world owns it.
    RightArrow();

    /// Judges the first keyboard event of each step (see handleTargetArrowEvent).
    int eventHandler(const df::Event* p_e) override;

    /// Sends the score of a hit on other to the points counter.
    void sendPoints(const df::Object* p_other) const;

    /// Puts the class's last handled step back to 0, its value at program start. The game never
    /// calls it; tests that start the game more than once in one process do.
    static void resetLastHandledStep() { m_last_handled_step = 0; }

private:
    /// The step in which this class last acted on a keyboard event; shared by all its objects.
    static int m_last_handled_step;
};
