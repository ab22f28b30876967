#pragma once

#include "df/Event.h"

namespace df {

inline constexpr char OUT_EVENT[] = "df-out";

/// Sent directly to an object whose move took its box from overlapping the world boundary to lying
/// wholly outside it. Needs no registered interest.
class EventOut : public Event {
public:
    EventOut();
};

}  // namespace df
