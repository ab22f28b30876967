/*
 * Draws a one-line label, with an optional number and box, at a chosen place in the view. The
 * constructor registers for VIEW_EVENT and sets a first place; eventHandler then changes the
 * number, and draw builds the text afresh through getDisplayString. The border flag affects both
 * placement and drawing, so setBorder places the object again.
 */
#include "df/ViewObject.h"

#include "Utf8.h"
#include "df/DisplayManager.h"
#include "df/EventView.h"
#include "df/WorldManager.h"

namespace df {

ViewObject::ViewObject() {
    setType("ViewObject");
    setSolidness(SPECTRAL);
    setAltitude(MAX_ALTITUDE);
    registerInterest(VIEW_EVENT);
    setLocation(TOP_CENTER);
}

void ViewObject::setLocation(ViewObjectLocation location) {
    const Box view = WM().getView();
    const float w = view.getHorizontal();
    const float h = view.getVertical();
    // Places are numbered row by row in threes: value 5 gives column 2 and row 1, the right of the
    // middle row.
    const int column = static_cast<int>(location) % 3;
    const int row = static_cast<int>(location) / 3;
    if (location < TOP_LEFT || location > BOTTOM_RIGHT) {
        return;
    }
    const float x = column == 0 ? w / 6.0F : column == 1 ? w / 2.0F : 5.0F * w / 6.0F;
    float y = h / 2.0F;
    if (row == 0) {
        y = m_border ? 1.0F : 0.0F;
    } else if (row == 2) {
        y = m_border ? h - 2.0F : h - 1.0F;
    }
    m_location = location;
    setPosition(Vector(x, y));
}

void ViewObject::setBorder(bool border) {
    m_border = border;
    if (m_location != UNDEFINED_LOCATION) {
        setLocation(m_location);
    }
}

std::string ViewObject::getDisplayString() const {
    if (!m_draw_value) {
        return m_view_string;
    }
    if (m_view_string.empty()) {
        return std::to_string(m_value);
    }
    return m_view_string + " " + std::to_string(m_value);
}

int ViewObject::draw() {
    const std::string text = getDisplayString();
    std::u32string cps;
    if (!decodeUtf8(text, cps)) {
        // Text that does not decode shows no characters, though a border is still drawn.
        cps.clear();
    }
    const DisplayManager& dm = DM();
    const Vector pos = getPosition();
    const auto n = static_cast<float>(cps.size());
    // Same placement as a centred sprite: character centres symmetric about the position.
    const float left = pos.getX() - n / 2.0F + 0.5F;
    const float y = pos.getY();
    for (std::size_t i = 0; i < cps.size(); ++i) {
        dm.drawCh(Vector(left + static_cast<float>(i), y), cps[i], m_color);
    }
    if (m_border) {
        // With the position at x 10 and 4 characters, left is 8.5, so the sides stand at 7.5 and
        // 12.5.
        const float right = left + n;
        const float frame_left = left - 1.0F;
        dm.drawCh(Vector(frame_left, y - 1.0F), U'┌', m_color);
        dm.drawCh(Vector(right, y - 1.0F), U'┐', m_color);
        dm.drawCh(Vector(frame_left, y + 1.0F), U'└', m_color);
        dm.drawCh(Vector(right, y + 1.0F), U'┘', m_color);
        dm.drawCh(Vector(frame_left, y), U'│', m_color);
        dm.drawCh(Vector(right, y), U'│', m_color);
        for (std::size_t i = 0; i < cps.size(); ++i) {
            const float x = left + static_cast<float>(i);
            dm.drawCh(Vector(x, y - 1.0F), U'─', m_color);
            dm.drawCh(Vector(x, y + 1.0F), U'─', m_color);
        }
    }
    return 0;
}

int ViewObject::eventHandler(const Event* p_e) {
    if (p_e->getType() != VIEW_EVENT) {
        return 0;
    }
    const auto* p_view = dynamic_cast<const EventView*>(p_e);
    // The label is also the address: an event applies only when its tag equals the whole view
    // string.
    if (p_view == nullptr || p_view->getTag() != m_view_string) {
        return 0;
    }
    m_value = p_view->getDelta() ? m_value + p_view->getValue() : p_view->getValue();
    return 1;
}

}  // namespace df
