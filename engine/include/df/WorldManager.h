#pragma once

#include "df/Box.h"
#include "df/Manager.h"
#include "df/Vector.h"

#include <memory>
#include <string>
#include <vector>

namespace df {

class Event;
class Object;
class EventRegistry;
class SpatialGrid;
class WorldMembership;

/// A list of objects that the caller does not own.
using ObjectList = std::vector<Object*>;

/// Owns every object, moves them, detects collisions and leaving the world, deletes the marked
/// ones at the end of each update and draws them by altitude.
class WorldManager : public Manager {
public:
    static WorldManager& getInstance();
    ~WorldManager() override;

    /// Sets boundary and view to the given box.
    int startUp(Box boundary);
    /// Deletes every object, inactive ones included, running their destructors.
    void shutDown();

    /// A copy of the objects in creation order; with inactive_too, inactive ones as well.
    [[nodiscard]] ObjectList getAllObjects(bool inactive_too = false) const;
    /// The active objects of that type, in creation order.
    [[nodiscard]] ObjectList objectsOfType(const std::string& type) const;
    /// Number of objects in the world, inactive ones included.
    [[nodiscard]] std::size_t getObjectCount() const;

    /// The active solid objects other than p_o whose boxes overlap p_o's box placed at where,
    /// in creation order. Touching edges overlap.
    [[nodiscard]] ObjectList getCollisions(const Object* p_o, Vector where) const;

    /// Moves the object to where, sending collision events first; HARD against HARD blocks the
    /// move. Sends the out event when the move takes the box wholly outside the boundary.
    /// Returns 0 when moved, -1 when blocked.
    int moveObject(Object* p_o, Vector where);

    /// The object is deleted at the end of the current update (or in the deletion pass running
    /// now). Marking twice is harmless. Returns 0, or -1 for an object not in the world.
    int markForDelete(Object* p_o);

    /// Moves every active object by its velocity in creation order, then runs the deletion pass.
    void update();
    /// Draws every active, visible object, lowest altitude first, creation order within one.
    void draw();

    /// Delivers the event at once to every active object interested in its type, in the order
    /// they registered. Returns how many received it. The engine's own step and keyboard events
    /// go the same way.
    int onEvent(const Event* p_e) const;

    void setBoundary(Box boundary) { m_boundary = boundary; }
    [[nodiscard]] Box getBoundary() const { return m_boundary; }
    void setView(Box view) { m_view = view; }
    [[nodiscard]] Box getView() const { return m_view; }
    /// World position to view position.
    [[nodiscard]] Vector worldToView(Vector world_pos) const;

private:
    friend class WorldMembership;
    WorldManager();
    /// Enters the object and returns its new id.
    int insertObject(Object* p_o);
    /// Returns 0, or -1 for an object not in the world.
    int removeObject(Object* p_o);
    void runDeletionPass();
    /// Keeps the broad phase in step with the object's box, solidness and position.
    void updateGrid(Object* p_o);
    void compact();

    std::vector<Object*> m_objects;  ///< creation order; null where removed until compaction
    std::vector<Object*> m_deletions;
    std::unique_ptr<SpatialGrid> m_p_grid;
    std::unique_ptr<EventRegistry> m_p_interests;
    Box m_boundary;
    Box m_view;
    std::size_t m_live_count = 0;
    std::size_t m_holes = 0;
    int m_next_id = 1;
    bool m_shutting_down = false;
    Object* m_p_deleting_now = nullptr;
    ObjectList m_move_hits;  ///< kept between moves for its capacity
};

inline WorldManager& WM() { return WorldManager::getInstance(); }

}  // namespace df
