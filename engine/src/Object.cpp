/*
 * Holds a game object's own state and keeps the world informed of it. Construction enters the
 * object into the world and takes its id; setPosition, setSolidness and setBox store their value
 * first and then call placeChanged; destruction drops the registered interests before leaving.
 * Altitude, activity and visibility are just stored. A setter that refuses its argument returns -1
 * and leaves the object as it was.
 */
#include "df/Object.h"

#include "WorldMembership.h"
#include "df/ResourceManager.h"
#include "df/Sprite.h"

namespace df {

namespace {

// Without a sprite an object is just under one cell, so that neighbours in adjacent cells do not
// touch.
const Box DEFAULT_BOX(Vector(-0.5F, -0.5F), 0.99F, 0.99F);

}  // namespace

// Entered in the body: the bookkeeping members must be initialised before the world sets them.
Object::Object() : m_box(DEFAULT_BOX) { m_id = WorldMembership::enter(this); }

Object::~Object() {
    // Goes to the world directly: unregisterInterest would erase from m_interests while this loop
    // walks it.
    for (const std::string& type : m_interests) {
        WorldMembership::removeInterest(this, type);
    }
    WorldMembership::leave(this);
}

void Object::setType(std::string type) { m_type = std::move(type); }

void Object::setPosition(Vector position) {
    m_position = position;
    WorldMembership::placeChanged(this);
}

int Object::setAltitude(int altitude) {
    if (altitude < MIN_ALTITUDE || altitude > MAX_ALTITUDE) {
        return -1;
    }
    m_altitude = altitude;
    return 0;
}

int Object::setSolidness(Solidness solidness) {
    m_solidness = solidness;
    WorldMembership::placeChanged(this);
    return 0;
}

int Object::setActive(bool active) {
    m_is_active = active;
    return 0;
}

int Object::setVisible(bool visible) {
    m_is_visible = visible;
    return 0;
}

int Object::setSprite(const std::string& label) {
    const Sprite* p_sprite = RM().getSprite(label);
    if (p_sprite == nullptr) {
        return -1;
    }
    m_animation.setSprite(p_sprite);
    m_animation.setName(label);
    const auto w = static_cast<float>(p_sprite->getWidth());
    const auto h = static_cast<float>(p_sprite->getHeight());
    // Centres the box on the object's position: a sprite 5 wide and 3 high gives a corner at
    // (-2.5, -1.5). A box set earlier is replaced.
    setBox(Box(Vector(-w / 2.0F, -h / 2.0F), w, h));
    return 0;
}

// Leaves the box alone, unlike setSprite, so the object keeps its former extent.
void Object::setAnimation(const Animation& animation) { m_animation = animation; }

void Object::setBox(Box box) {
    m_box = box;
    WorldMembership::placeChanged(this);
}

Box Object::getWorldBox() const { return boxAt(m_box, m_position); }

Box Object::getWorldBox(Vector position) const { return boxAt(m_box, position); }

int Object::registerInterest(const std::string& event_type) {
    for (const std::string& type : m_interests) {
        if (type == event_type) {
            return -1;
        }
    }
    if (WorldMembership::addInterest(this, event_type) != 0) {
        return -1;
    }
    // Recorded after the world accepts it, so that a refusal leaves no entry for the destructor to
    // remove.
    m_interests.push_back(event_type);
    return 0;
}

int Object::unregisterInterest(const std::string& event_type) {
    for (auto it = m_interests.begin(); it != m_interests.end(); ++it) {
        if (*it == event_type) {
            m_interests.erase(it);
            return WorldMembership::removeInterest(this, event_type);
        }
    }
    return -1;
}

int Object::eventHandler(const Event* /*p_e*/) { return 0; }

int Object::draw() {
    if (m_animation.getSprite() == nullptr) {
        return -1;
    }
    return m_animation.draw(WorldMembership::toView(m_position));
}

}  // namespace df
