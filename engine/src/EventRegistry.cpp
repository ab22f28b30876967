/*
 * Keeps a list of receivers for each event type and calls them in registration order. deliver()
 * walks a copy of the list, so handlers may add or remove registrations meanwhile; a removal takes
 * effect from the next delivery. The lists hold bare pointers, so deleted() has to be told of an
 * object that dies during a delivery.
 */
#include "EventRegistry.h"

#include "df/Event.h"
#include "df/Object.h"

#include <algorithm>

namespace df {

int EventRegistry::add(Object* p_o, const std::string& event_type) {
    auto& list = m_receivers[event_type];
    for (const Receiver& r : list) {
        if (r.p_object == p_o) {
            return -1;
        }
    }
    // The id is stored beside the pointer so that a later check need not touch the object, which
    // may be gone.
    list.push_back({p_o, p_o->getId()});
    return 0;
}

int EventRegistry::remove(Object* p_o, const std::string& event_type) {
    const auto it = m_receivers.find(event_type);
    if (it == m_receivers.end()) {
        return -1;
    }
    auto& list = it->second;
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const Receiver& r) { return r.p_object == p_o; });
    if (found == list.end()) {
        return -1;
    }
    list.erase(found);  // keeps registration order
    return 0;
}

int EventRegistry::deliver(const Event& event) const {
    const auto it = m_receivers.find(event.getType());
    if (it == m_receivers.end() || it->second.empty()) {
        return 0;
    }
    // The receivers are fixed now: objects created or registered during the delivery are not in
    // this copy, and objects deleted meanwhile are skipped by id without being touched.
    const std::vector<Receiver> receivers = it->second;
    ++m_delivery_depth;
    int count = 0;
    for (const Receiver& r : receivers) {
        // The id test must come first: isActive() on a deleted object would read freed memory.
        if (wasDeleted(r.id) || !r.p_object->isActive()) {
            continue;
        }
        r.p_object->eventHandler(&event);
        ++count;
    }
    // A nested delivery must not clear the ids, since the outer one may still have those objects
    // in its copy.
    if (--m_delivery_depth == 0) {
        m_deleted_during_delivery.clear();
    }
    return count;
}

void EventRegistry::deleted(int id) const {
    if (m_delivery_depth > 0) {
        m_deleted_during_delivery.push_back(id);
    }
}

bool EventRegistry::wasDeleted(int id) const {
    return !m_deleted_during_delivery.empty() &&
           std::find(m_deleted_during_delivery.begin(), m_deleted_during_delivery.end(), id) !=
               m_deleted_during_delivery.end();
}

}  // namespace df
