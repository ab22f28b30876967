#pragma once

#include "df/Animation.h"
#include "df/Box.h"
#include "df/Solidness.h"
#include "df/Vector.h"

#include <cstddef>
#include <string>
#include <vector>

namespace df {

class Event;

/// Lowest and highest drawing layers; layers are drawn lowest first.
inline constexpr int MIN_ALTITUDE = 0;
inline constexpr int MAX_ALTITUDE = 4;

/// A thing in the world. Make objects with new: the constructor enters the object into the world,
/// which owns it from then on and deletes it at the end of the step in which it was marked with
/// WorldManager::markForDelete (or at shut-down). Do not delete objects yourself.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    Object(Object&&) = delete;
    Object& operator=(Object&&) = delete;

    /// Unique over the run, increasing in creation order.
    [[nodiscard]] int getId() const { return m_id; }

    void setType(std::string type);
    /// "Object" unless set.
    [[nodiscard]] const std::string& getType() const { return m_type; }

    /// Position of the object's centre, in world cells.
    void setPosition(Vector position);
    [[nodiscard]] Vector getPosition() const { return m_position; }

    /// Cells per step; the world update adds it to the position once per step.
    void setVelocity(Vector velocity) { m_velocity = velocity; }
    [[nodiscard]] Vector getVelocity() const { return m_velocity; }

    /// Drawing layer, MIN_ALTITUDE to MAX_ALTITUDE. Returns 0, or -1 (and no change) out of range.
    int setAltitude(int altitude);
    [[nodiscard]] int getAltitude() const { return m_altitude; }

    int setSolidness(Solidness solidness);
    [[nodiscard]] Solidness getSolidness() const { return m_solidness; }
    /// HARD or SOFT.
    [[nodiscard]] bool isSolid() const { return m_solidness != SPECTRAL; }

    /// Inactive objects are neither moved, drawn, collided with, nor sent events; they stay in
    /// the world.
    int setActive(bool active = true);
    [[nodiscard]] bool isActive() const { return m_is_active; }

    /// Hidden objects are not drawn but otherwise take part as usual.
    int setVisible(bool visible = true);
    [[nodiscard]] bool isVisible() const { return m_is_visible; }

    /// Shows the sprite loaded under label and takes its size as the box. Returns 0, or -1 when the
    /// label is not loaded; the object then keeps its previous sprite and box.
    int setSprite(const std::string& label);
    void setAnimation(const Animation& animation);
    [[nodiscard]] const Animation& getAnimation() const { return m_animation; }

    /// The collision box relative to the position. Without a sprite: 0.99 × 0.99 cells with its
    /// corner half a cell up and left; with one: the sprite's size, centred.
    void setBox(Box box);
    [[nodiscard]] Box getBox() const { return m_box; }
    /// The box placed at the current position, in world cells.
    [[nodiscard]] Box getWorldBox() const;
    /// The box placed at the given position, in world cells.
    [[nodiscard]] Box getWorldBox(Vector position) const;

    /// Asks for events of this type. Returns 0, or -1 when already registered for it.
    int registerInterest(const std::string& event_type);
    /// Returns 0, or -1 when not registered for it.
    int unregisterInterest(const std::string& event_type);

    /// Called for every event delivered to this object; returns 1 if handled, else 0.
    virtual int eventHandler(const Event* p_e);

    /// Draws the current frame of the sprite centred on the position and advances the animation.
    /// Returns 0, or -1 without a sprite.
    virtual int draw();

private:
    friend class WorldManager;
    friend class SpatialGrid;

    int m_id = 0;
    std::string m_type = "Object";
    Vector m_position;
    Vector m_velocity;
    int m_altitude = MAX_ALTITUDE / 2;
    Solidness m_solidness = HARD;
    bool m_is_active = true;
    bool m_is_visible = true;
    Animation m_animation;
    Box m_box;
    std::vector<std::string> m_interests;

    // Bookkeeping of the world and its broad phase.
    std::size_t m_world_index = 0;
    bool m_marked_for_delete = false;
    bool m_in_grid = false;
    int m_grid_x0 = 0;
    int m_grid_y0 = 0;
    int m_grid_x1 = -1;
    int m_grid_y1 = -1;
};

}  // namespace df
