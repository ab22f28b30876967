/*
 * Gives the event the type string that identifies a miss.
 */
#include "EventMiss.h"

EventMiss::EventMiss() { setType(MISS_EVENT); }
