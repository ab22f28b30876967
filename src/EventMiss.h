#pragma once

#include "df/Event.h"

/// Type string of the game's miss event, shared by its senders and its one receiver.
inline constexpr char MISS_EVENT[] = "miss";

/// Sent by an arrow when the player missed: a lane key pressed with nothing to hit, or a moving
/// arrow that left the world unhit. Carries nothing but its type.
class EventMiss : public df::Event {
public:
    /// An event of type MISS_EVENT.
    EventMiss();
};
