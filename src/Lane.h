#pragma once

#include "HitTiming.h"
#include "df/EventKeyboard.h"
#include "df/GameManager.h"
#include "df/Keyboard.h"
#include "df/LogManager.h"
#include "df/Object.h"
#include "df/WorldManager.h"

#include <array>
#include <cstddef>

/// One lane of the play field: its key, the sprite its target and moving arrows share, their
/// type strings and where they stand.
struct Lane {
    df::Keyboard::Key key;          ///< the arrow key that plays the lane
    const char* sprite_label;       ///< sprite of both the target and the moving arrows
    const char* target_type;        ///< type string of the lane's target arrow
    const char* moving_type;        ///< type string of the lane's moving arrows
    const char* hit_line;           ///< log line written when the target arrow scores a hit
    float x_offset;                 ///< column relative to the middle of the world
    bool target_halves_as_integer;  ///< target column from floor(W/2) instead of W/2
    bool logs_out;                  ///< a moving arrow logs "LEFT ARROW OUT" when it leaves
    const char* name;               ///< the lane as the log names it, as in hit_line
};

/// Index of a lane in LANES.
enum LaneIndex : std::size_t { LANE_LEFT = 0, LANE_DOWN = 1, LANE_UP = 2, LANE_RIGHT = 3 };

/// The four lanes, left to right.
inline constexpr std::array<Lane, 4> LANES{{
    {df::Keyboard::LEFTARROW, "leftArrow", "LeftArrow", "LeftArrowMoving", "hit LEFT\n", -20.0F,
     false, true, "LEFT"},
    // The down target halves the width as an integer, so with an odd width it stands half a cell
    // left of its moving arrows.
    {df::Keyboard::DOWNARROW, "downArrow", "DownArrow", "DownArrowMoving", "hit DOWN\n", -8.0F,
     true, false, "DOWN"},
    {df::Keyboard::UPARROW, "upArrow", "UpArrow", "UpArrowMoving", "hit UP\n", 5.0F, false, false,
     "UP"},
    {df::Keyboard::RIGHTARROW, "rightArrow", "RightArrow", "RightArrowMoving", "hit RIGHT\n", 17.0F,
     false, false, "RIGHT"},
}};

/// The target arrows stand this many rows above the bottom edge of the world: y = H - 20.
inline constexpr int TARGET_ROWS_ABOVE_BOTTOM = 20;
/// Rows below the middle of the world at which moving arrows start: y = H/2 + 8.
inline constexpr float MOVING_START_BELOW_MIDDLE = 8.0F;
/// Cells per step a moving arrow climbs.
inline constexpr float MOVING_SPEED = 0.6F;
/// Score of a hit is |(|dy|) - HIT_SCORE_BASE|, the fraction dropped.
inline constexpr float HIT_SCORE_BASE = 30.0F;

/// Makes the target arrow's settings for its lane: sprite, altitude 0, type, SOFT, interest in
/// keyboard events, then its place in the row. Results of the engine calls are ignored.
void setUpTargetArrow(df::Object& arrow, const Lane& lane);

/// The first moving arrow of the lane that overlaps the target arrow where it stands, in creation
/// order, or null.
[[nodiscard]] df::Object* findMovingArrowOver(const df::Object& target, const Lane& lane);

/// Sends the "Points" view event for a hit of target on other: | |dy| - 30 |, truncated.
void sendHitPoints(const df::Object& target, const df::Object& other);

/// Sends the game's miss event to its receivers, at once.
void reportMiss();

/// A target arrow's keyboard rule. Only the first keyboard event of a step counts for it
/// (last_handled_step is its class's step); a press of the lane's key then either hits the first
/// overlapping moving arrow of the lane (log line, arrow.sendPoints, mark for deletion) or
/// reports a miss. Returns 1 for a keyboard event considered, otherwise 0.
template <typename TargetArrow>
int handleTargetArrowEvent(TargetArrow& arrow, const Lane& lane, const df::Event* p_e,
                           int& last_handled_step) {
    const auto* p_key = dynamic_cast<const df::EventKeyboard*>(p_e);
    if (p_key == nullptr || p_e->getType() != df::KEYBOARD_EVENT) {
        return 0;
    }
    const int step = df::GM().getStepCount();
    if (step == last_handled_step) {
        return 0;
    }
    // Any other key, and releases and held keys, still take the step for all four arrows.
    if (p_key->getKey() != lane.key || p_key->getKeyboardAction() != df::KEY_PRESSED) {
        last_handled_step = step;
        return 1;
    }
    if (df::Object* p_hit = findMovingArrowOver(arrow, lane)) {
        df::LM().writeLog("%s", lane.hit_line);
        arrow.sendPoints(p_hit);
        HitTiming::noteHit(static_cast<std::size_t>(&lane - LANES.data()), arrow, *p_hit,
                           p_key->getTime());
        df::WM().markForDelete(p_hit);
        last_handled_step = step;
        return 1;
    }
    reportMiss();
    last_handled_step = step;
    return 1;
}

/// Makes the moving arrow's settings for its lane: sprite, altitude 1, type, SOFT, start place
/// and velocity.
void setUpMovingArrow(df::Object& arrow, const Lane& lane);

/// A moving arrow's event rule: on leaving the world it (left lane only) logs, reports a miss and
/// marks itself for deletion. Always returns 0.
int handleMovingArrowEvent(df::Object& arrow, const Lane& lane, const df::Event* p_e);
