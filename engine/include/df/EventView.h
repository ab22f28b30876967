#pragma once

#include "df/Event.h"

#include <string>
#include <utility>

namespace df {

inline constexpr char VIEW_EVENT[] = "df-view";

/// Addressed by tag to the view objects whose view string equals it: with delta true they add the
/// value to theirs, otherwise they take it as their new value.
class EventView : public Event {
public:
    EventView();
    EventView(std::string tag, int value, bool delta);

    void setTag(std::string tag) { m_tag = std::move(tag); }
    [[nodiscard]] const std::string& getTag() const { return m_tag; }
    void setValue(int value) { m_value = value; }
    [[nodiscard]] int getValue() const { return m_value; }
    void setDelta(bool delta) { m_delta = delta; }
    [[nodiscard]] bool getDelta() const { return m_delta; }

private:
    std::string m_tag;
    int m_value = 0;
    bool m_delta = false;
};

}  // namespace df
