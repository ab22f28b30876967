#pragma once

#include "df/Color.h"
#include "df/Object.h"
#include "df/ViewObjectLocation.h"

#include <string>
#include <utility>

namespace df {

/// A heads-up display item drawn in view cells: "<view string> <value>" inside a one-character
/// frame. Type "ViewObject", SPECTRAL, altitude MAX_ALTITUDE, interested in VIEW_EVENT.
class ViewObject : public Object {
public:
    ViewObject();

    /// Draws the view string and value centred on the position, framed when the border is on.
    int draw() override;
    /// A view event whose tag equals the view string changes the value and returns 1; else 0.
    int eventHandler(const Event* p_e) override;

    /// Moves the object to one of the nine places of the view (see ViewObjectLocation).
    void setLocation(ViewObjectLocation location);
    [[nodiscard]] ViewObjectLocation getLocation() const { return m_location; }

    void setValue(int value) { m_value = value; }
    [[nodiscard]] int getValue() const { return m_value; }

    /// The top and bottom rows move in by one when the border is on.
    void setBorder(bool border);
    [[nodiscard]] bool getBorder() const { return m_border; }

    void setColor(Color color) { m_color = color; }
    [[nodiscard]] Color getColor() const { return m_color; }

    void setDrawValue(bool draw_value = true) { m_draw_value = draw_value; }
    [[nodiscard]] bool getDrawValue() const { return m_draw_value; }

    void setViewString(std::string view_string) { m_view_string = std::move(view_string); }
    [[nodiscard]] const std::string& getViewString() const { return m_view_string; }

    /// The text shown inside the frame.
    [[nodiscard]] std::string getDisplayString() const;

private:
    std::string m_view_string;
    int m_value = 0;
    bool m_draw_value = true;
    bool m_border = true;
    Color m_color = COLOR_DEFAULT;
    ViewObjectLocation m_location = UNDEFINED_LOCATION;
};

}  // namespace df
