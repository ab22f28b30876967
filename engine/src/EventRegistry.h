#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace df {

class Event;
class Object;

/// Who is interested in which event type, in registration order, and synchronous delivery to them.
/// The receivers are fixed when a delivery starts; an object deleted meanwhile is skipped, and so
/// is one that has become inactive.
class EventRegistry {
public:
    /// Returns 0, or -1 when the object is already registered for the type.
    int add(Object* p_o, const std::string& event_type);
    /// Returns 0, or -1 when it was not registered.
    int remove(Object* p_o, const std::string& event_type);
    /// Delivers to the active receivers; returns how many received it.
    int deliver(const Event& event) const;

private:
    struct Receiver {
        Object* p_object;
        int id;
    };
    std::unordered_map<std::string, std::vector<Receiver>> m_receivers;
};

}  // namespace df
