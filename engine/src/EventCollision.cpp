/*
 * Builds collision events; both constructors set COLLISION_EVENT, and the object pointers are
 * stored without being followed.
 */
#include "df/EventCollision.h"

namespace df {

EventCollision::EventCollision() { setType(COLLISION_EVENT); }
EventCollision::EventCollision(Object* object1, Object* object2, Vector position)
    : m_p_obj1(object1), m_p_obj2(object2), m_pos(position) {
    setType(COLLISION_EVENT);
}

}  // namespace df
