/*
 * Builds view events from a tag, a value and a delta flag, typed VIEW_EVENT.
 */
#include "df/EventView.h"

namespace df {

EventView::EventView() { setType(VIEW_EVENT); }
EventView::EventView(std::string tag, int value, bool delta)
    : m_tag(std::move(tag)), m_value(value), m_delta(delta) {
    setType(VIEW_EVENT);
}

}  // namespace df
