#pragma once

#include "df/Event.h"
#include "df/Vector.h"

namespace df {

class Object;

inline constexpr char COLLISION_EVENT[] = "df-collision";

/// Sent directly to both objects when a move puts the mover's box over another solid object,
/// before the move is made. The pointers are valid only while the event is being handled.
class EventCollision : public Event {
public:
    EventCollision();
    EventCollision(Object* object1, Object* object2, Vector position);

    /// The object that moved.
    [[nodiscard]] Object* getObject1() const { return m_p_obj1; }
    /// The object it moved onto.
    [[nodiscard]] Object* getObject2() const { return m_p_obj2; }
    /// Where the collision happens: the mover's new position.
    [[nodiscard]] Vector getPosition() const { return m_pos; }
    void setObject1(Object* o) { m_p_obj1 = o; }
    void setObject2(Object* o) { m_p_obj2 = o; }
    void setPosition(Vector p) { m_pos = p; }

private:
    Object* m_p_obj1 = nullptr;
    Object* m_p_obj2 = nullptr;
    Vector m_pos;
};

}  // namespace df
