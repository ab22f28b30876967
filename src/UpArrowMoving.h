#pragma once

#include "df/Object.h"

/// A moving arrow of the up lane: climbs from below the middle of the world through its target
/// arrow and reports a miss when it leaves the world unhit.
class UpArrowMoving : public df::Object {
public:
    /// Enters the world at the lane's start place, climbing; the world owns it.
    UpArrowMoving();

    /// On leaving the world: reports a miss and marks itself for deletion. Returns 0.
    int eventHandler(const df::Event* p_e) override;
};
