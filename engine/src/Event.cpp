/*
 * Gives an event its type string, UNDEFINED_EVENT until setType replaces it.
 */
#include "df/Event.h"

#include <utility>

namespace df {

Event::Event() : m_event_type(UNDEFINED_EVENT) {}
Event::~Event() = default;
void Event::setType(std::string type) { m_event_type = std::move(type); }

}  // namespace df
