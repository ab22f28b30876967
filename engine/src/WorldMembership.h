#pragma once

#include "df/Vector.h"

#include <string>

namespace df {

class Object;

/// What an object asks of the world it lives in: entering and leaving it, keeping its broad phase
/// up to date, its interests and where the view shows it. Declared apart from the world manager
/// so that Object depends on this much only; the world manager defines it, with access to its
/// private parts. Not for games: the public headers only name it as a friend.
class WorldMembership {
public:
    /// Enters a newly constructed object; returns its id.
    static int enter(Object* p_o);
    /// A destructor's last act: the object leaves the world and every delivery in progress.
    static void leave(Object* p_o);
    /// The object's box, solidness or position changed.
    static void placeChanged(Object* p_o);
    /// The world's one registry of interests; both return 0, or -1 (already, or not, registered).
    static int addInterest(Object* p_o, const std::string& event_type);
    static int removeInterest(Object* p_o, const std::string& event_type);
    /// World position to view position.
    [[nodiscard]] static Vector toView(Vector world_pos);
};

}  // namespace df
