#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace df {

class Event;
class Object;

/// The one list of who is interested in which event type, in registration order, and synchronous
/// delivery to them. The world owns it; the step, keyboard and every other event go through it.
/// The receivers are fixed when a delivery starts; an object deleted meanwhile is skipped without
/// being touched, and so is one that has become inactive.
class EventRegistry {
public:
    /// Returns 0, or -1 when the object is already registered for the type.
    int add(Object* p_o, const std::string& event_type);
    /// Returns 0, or -1 when it was not registered.
    int remove(Object* p_o, const std::string& event_type);
    /// Delivers to the active receivers; returns how many received it. Deliveries may nest.
    int deliver(const Event& event) const;
    /// The object with this id is being deleted: deliveries in progress must not call it.
    void deleted(int id) const;

private:
    struct Receiver {
        Object* p_object;
        int id;
    };
    [[nodiscard]] bool wasDeleted(int id) const;

    std::unordered_map<std::string, std::vector<Receiver>> m_receivers;
    mutable int m_delivery_depth = 0;
    /// Ids deleted while a delivery runs; cleared when the outermost one ends.
    mutable std::vector<int> m_deleted_during_delivery;
};

}  // namespace df
