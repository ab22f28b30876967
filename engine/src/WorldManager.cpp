#include "df/WorldManager.h"

#include "EventRegistry.h"
#include "SpatialGrid.h"
#include "WorldMembership.h"
#include "df/DisplayManager.h"
#include "df/EventCollision.h"
#include "df/EventOut.h"
#include "df/LogManager.h"
#include "df/Object.h"

#include <algorithm>
#include <utility>

namespace df {

WorldManager::WorldManager()
    : Manager("WorldManager"),
      m_p_grid(std::make_unique<SpatialGrid>()),
      m_p_interests(std::make_unique<EventRegistry>()) {}

WorldManager::~WorldManager() = default;

WorldManager& WorldManager::getInstance() {
    static WorldManager instance;
    return instance;
}

int WorldManager::startUp(Box boundary) {
    m_boundary = boundary;
    m_view = boundary;
    m_next_id = 1;  // ids count from 1 in every run, so that runs are reproducible
    setStarted(true);
    return 0;
}

void WorldManager::shutDown() {
    // Deletes everything, inactive objects included. Destructors may mark or even create objects;
    // those go too, within a bounded number of rounds.
    m_shutting_down = true;
    for (Object* p_o : m_deletions) {
        if (p_o != nullptr) {
            p_o->m_marked_for_delete = false;
        }
    }
    m_deletions.clear();
    constexpr int MAX_ROUNDS = 100;
    for (int round = 0; round < MAX_ROUNDS && m_live_count > 0; ++round) {
        const ObjectList all = getAllObjects(true);
        for (Object* p_o : all) {
            // An earlier destructor in this round cannot delete others (only mark them), so every
            // pointer of the copy is still live here.
            delete p_o;  // NOLINT(cppcoreguidelines-owning-memory): the world owns its objects
        }
        compact();
    }
    if (m_live_count > 0) {
        LM().writeLog("WORLD: %zu objects were still being created at shut-down", m_live_count);
    }
    m_deletions.clear();
    m_objects.clear();
    m_holes = 0;
    m_p_grid->clear();
    m_shutting_down = false;
    setStarted(false);
}

int WorldManager::insertObject(Object* p_o) {
    p_o->m_world_index = m_objects.size();
    m_objects.push_back(p_o);
    ++m_live_count;
    // A new object is solid where it stands, even if nothing ever moves or resizes it.
    updateGrid(p_o);
    return m_next_id++;
}

int WorldManager::removeObject(Object* p_o) {
    const std::size_t i = p_o->m_world_index;
    if (i >= m_objects.size() || m_objects[i] != p_o) {
        return -1;
    }
    m_objects[i] = nullptr;
    ++m_holes;
    --m_live_count;
    m_p_grid->remove(p_o);
    if (p_o->m_marked_for_delete && p_o != m_p_deleting_now && !m_shutting_down) {
        // Deleted some other way while marked: drop the stale entry (rare, so a linear scan).
        std::replace(m_deletions.begin(), m_deletions.end(), p_o, static_cast<Object*>(nullptr));
    }
    m_p_interests->deleted(p_o->getId());
    return 0;
}

void WorldManager::compact() {
    if (m_holes == 0) {
        return;
    }
    std::size_t out = 0;
    for (Object* p_o : m_objects) {
        if (p_o != nullptr) {
            p_o->m_world_index = out;
            m_objects[out++] = p_o;
        }
    }
    m_objects.resize(out);
    m_holes = 0;
}

ObjectList WorldManager::getAllObjects(bool inactive_too) const {
    ObjectList list;
    list.reserve(m_live_count);
    for (Object* p_o : m_objects) {
        if (p_o != nullptr && (inactive_too || p_o->isActive())) {
            list.push_back(p_o);
        }
    }
    return list;
}

ObjectList WorldManager::objectsOfType(const std::string& type) const {
    ObjectList list;
    for (Object* p_o : m_objects) {
        if (p_o != nullptr && p_o->isActive() && p_o->getType() == type) {
            list.push_back(p_o);
        }
    }
    return list;
}

std::size_t WorldManager::getObjectCount() const { return m_live_count; }

ObjectList WorldManager::getCollisions(const Object* p_o, Vector where) const {
    ObjectList found;
    m_p_grid->overlapping(p_o->getWorldBox(where), p_o, found);
    return found;
}

int WorldManager::moveObject(Object* p_o, Vector where) {
    if (p_o->isSolid()) {
        // The hits go into a list kept from one move to the next, so that moves allocate nothing
        // once it has grown. A move made by a collision handler finds the list taken and makes
        // its own; the receivers of this move are fixed here either way.
        ObjectList hits = std::move(m_move_hits);
        hits.clear();
        m_p_grid->overlapping(p_o->getWorldBox(where), p_o, hits);
        bool blocked = false;
        for (Object* p_other : hits) {
            const EventCollision c(p_o, p_other, where);
            p_o->eventHandler(&c);
            p_other->eventHandler(&c);
            if (p_o->getSolidness() == HARD && p_other->getSolidness() == HARD) {
                blocked = true;
            }
        }
        m_move_hits = std::move(hits);
        if (blocked) {
            return -1;
        }
    }
    const bool was_in = boxIntersectsBox(p_o->getWorldBox(), m_boundary);
    p_o->m_position = where;
    // Collision handlers may have changed the box, so it is taken after them.
    const Box now = p_o->getWorldBox();
    if (p_o->isSolid()) {
        m_p_grid->place(p_o, now);
    } else {
        m_p_grid->remove(p_o);
    }
    if (was_in && !boxIntersectsBox(now, m_boundary)) {
        const EventOut out;
        p_o->eventHandler(&out);
    }
    return 0;
}

int WorldManager::markForDelete(Object* p_o) {
    const std::size_t i = p_o->m_world_index;
    if (i >= m_objects.size() || m_objects[i] != p_o) {
        return -1;
    }
    if (!p_o->m_marked_for_delete) {
        p_o->m_marked_for_delete = true;
        m_deletions.push_back(p_o);
    }
    return 0;
}

void WorldManager::update() {
    // Objects created during the update wait for the next one.
    const std::size_t count = m_objects.size();
    for (std::size_t i = 0; i < count; ++i) {
        Object* p_o = m_objects[i];
        if (p_o == nullptr || !p_o->isActive()) {
            continue;
        }
        const Vector v = p_o->getVelocity();
        if (v.getX() != 0.0F || v.getY() != 0.0F) {
            moveObject(p_o, p_o->getPosition() + v);
        }
    }
    runDeletionPass();
}

void WorldManager::runDeletionPass() {
    // Destructors may mark more objects; they are appended and deleted in this same pass, so the
    // walk is by index: appending would invalidate an iterator.
    for (std::size_t i = 0; i < m_deletions.size(); ++i) {  // NOLINT(modernize-loop-convert)
        Object* p_o = m_deletions[i];
        if (p_o == nullptr) {
            continue;
        }
        m_deletions[i] = nullptr;
        m_p_deleting_now = p_o;
        delete p_o;  // NOLINT(cppcoreguidelines-owning-memory): the world owns its objects
        m_p_deleting_now = nullptr;
    }
    m_deletions.clear();
    compact();
}

void WorldManager::draw() {
    // Each object's velocity goes with what it draws, so that a window can show it moving
    // between steps; the objects themselves are drawn once a step, as always.
    const DisplayManager& dm = DM();
    const std::size_t count = m_objects.size();
    for (int altitude = MIN_ALTITUDE; altitude <= MAX_ALTITUDE; ++altitude) {
        for (std::size_t i = 0; i < count; ++i) {
            Object* p_o = m_objects[i];
            if (p_o != nullptr && p_o->isActive() && p_o->isVisible() &&
                p_o->getAltitude() == altitude) {
                dm.setDrawMotion(p_o->getVelocity());
                p_o->draw();
            }
        }
    }
    dm.setDrawMotion(Vector());
}

int WorldManager::onEvent(const Event* p_e) const { return m_p_interests->deliver(*p_e); }

Vector WorldManager::worldToView(Vector world_pos) const { return world_pos - m_view.getCorner(); }

void WorldManager::updateGrid(Object* p_o) {
    if (p_o->isSolid()) {
        m_p_grid->place(p_o, p_o->getWorldBox());
    } else {
        m_p_grid->remove(p_o);
    }
}

int WorldMembership::enter(Object* p_o) { return WM().insertObject(p_o); }

void WorldMembership::leave(Object* p_o) { WM().removeObject(p_o); }

void WorldMembership::placeChanged(Object* p_o) { WM().updateGrid(p_o); }

int WorldMembership::addInterest(Object* p_o, const std::string& event_type) {
    return WM().m_p_interests->add(p_o, event_type);
}

int WorldMembership::removeInterest(Object* p_o, const std::string& event_type) {
    return WM().m_p_interests->remove(p_o, event_type);
}

Vector WorldMembership::toView(Vector world_pos) { return WM().worldToView(world_pos); }

}  // namespace df
