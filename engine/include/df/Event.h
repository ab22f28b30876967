#pragma once

#include <string>

namespace df {

/// The type string of an event that was given none.
inline constexpr char UNDEFINED_EVENT[] = "df-undefined";

/// Base of every event. Events are plain values, delivered synchronously: a receiver must not keep
/// a pointer to one after its eventHandler returns.
class Event {
public:
    Event();
    virtual ~Event();
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;
    Event(Event&&) = default;
    Event& operator=(Event&&) = default;

    void setType(std::string type);
    [[nodiscard]] const std::string& getType() const { return m_event_type; }

private:
    std::string m_event_type;
};

}  // namespace df
