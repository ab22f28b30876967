/*
 * Falls until it meets the bucket or leaves the world; both endings go through finish, which
 * counts the result and creates the successor, so one drop follows another.
 */
#include "Drop.h"

#include "df/EventCollision.h"
#include "df/EventOut.h"
#include "df/EventView.h"
#include "df/GameManager.h"
#include "df/LogManager.h"
#include "df/WorldManager.h"

#include <string>

namespace raincatch {

Drop::Drop(int column) : m_column(column) {
    setType("Drop");
    setSprite("drop");
    setSolidness(df::SOFT);
    setPosition(df::Vector(static_cast<float>(column), 0));
    // Collision and out events come to the objects concerned without a registered interest.
    setVelocity(df::Vector(0, 0.5F));
}

// With width 40, column 3 gives 46 % 38 + 1 = 9, and 9 gives 11. The width must be above 2, or the
// divisor is zero or negative.
int Drop::nextColumn(int column, int width) { return (column * 13 + 7) % (width - 2) + 1; }

int Drop::eventHandler(const df::Event* p_e) {
    if (p_e->getType() == df::COLLISION_EVENT) {
        const auto* p_c = static_cast<const df::EventCollision*>(p_e);
        // Either object may be the mover, since the bucket can also slide into the drop.
        const df::Object* p_other =
            p_c->getObject1() == this ? p_c->getObject2() : p_c->getObject1();
        if (p_other != nullptr && p_other->getType() == "Bucket") {
            finish("Caught");
            return 1;
        }
        return 0;
    }
    if (p_e->getType() == df::OUT_EVENT) {
        finish("Missed");
        return 1;
    }
    return 0;
}

void Drop::finish(const char* tag) {
    // A further event before the deletion would otherwise count this drop twice and start a second
    // successor.
    if (m_finished) {
        return;
    }
    m_finished = true;
    df::LM().writeMessage(std::string("raincatch: ") + tag + " at column " +
                          std::to_string(m_column));
    const df::EventView count(tag, 1, true);
    df::WM().onEvent(&count);
    df::WM().markForDelete(this);
    const int width = static_cast<int>(df::WM().getBoundary().getHorizontal());
    new Drop(nextColumn(m_column, width));
}

}  // namespace raincatch
