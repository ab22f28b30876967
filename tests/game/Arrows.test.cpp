// The target and moving arrows: where they stand, what a press judges and what a hit scores.
#include "GameHarness.h"
#include "df/WorldManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace gametest {
namespace {

using df::Keyboard::Key;

// What one lane is known by: the key that plays it, the type names of its target and moving
// arrows, and the log line a hit writes.
struct LaneRow {
    Key key;
    const char* target;
    const char* moving;
    const char* hit_line;
};

// The order left, down, up, right is relied on: the tests cast an index into this table to
// TestLane, and the position arrays in WorldCase use the same index.
const LaneRow LANE_ROWS[] = {
    {df::Keyboard::LEFTARROW, "LeftArrow", "LeftArrowMoving", "hit LEFT"},
    {df::Keyboard::DOWNARROW, "DownArrow", "DownArrowMoving", "hit DOWN"},
    {df::Keyboard::UPARROW, "UpArrow", "UpArrowMoving", "hit UP"},
    {df::Keyboard::RIGHTARROW, "RightArrow", "RightArrowMoving", "hit RIGHT"},
};

// The expected places for one window size. Targets and moving arrows have separate x arrays
// because they need not line up in every window.
struct WorldCase {
    int w;
    int h;
    float target_x[4];  ///< left, down, up, right
    float target_y;
    float moving_x[4];
    float moving_y;
};

TEST(Arrows, PlacesInTheWorld) {
    const WorldCase cases[] = {
        {80, 24, {20, 32, 45, 57}, 4, {20, 32, 45, 57}, 20},
        // An odd width puts the down target half a cell left of its moving arrows.
        {81, 25, {20.5F, 32, 45.5F, 57.5F}, 5, {20.5F, 32.5F, 45.5F, 57.5F}, 20.5F},
    };
    for (const WorldCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        Assets assets;
        // The window size goes in as configuration text, so it must be set before GameRun is built
        // from these assets.
        assets.extra_config = "window_horizontal_chars = " + std::to_string(c.w) +
                              "\nwindow_vertical_chars = " + std::to_string(c.h) + "\n";
        const GameRun game(assets);
        GameRun::chooseSong(df::Keyboard::NUM1);
        for (std::size_t lane = 0; lane < 4; ++lane) {
            SCOPED_TRACE(LANE_ROWS[lane].target);
            const df::Object* p_target = theOne(LANE_ROWS[lane].target);
            // A missing target ends the test here, before the pointer is used.
            ASSERT_NE(p_target, nullptr);
            EXPECT_EQ(p_target->getPosition(), df::Vector(c.target_x[lane], c.target_y));
            EXPECT_EQ(p_target->getAltitude(), 0);
            EXPECT_EQ(p_target->getSolidness(), df::SOFT);
            EXPECT_EQ(p_target->getVelocity(), df::Vector(0, 0));
            EXPECT_EQ(p_target->getBox().getHorizontal(), ARROW_WIDTH);

            const df::Object* p_fresh = newMoving(static_cast<TestLane>(lane));
            EXPECT_EQ(p_fresh->getType(), LANE_ROWS[lane].moving);
            // No step is run between creating the arrow and these checks, so this is its starting
            // place.
            EXPECT_EQ(p_fresh->getPosition(), df::Vector(c.moving_x[lane], c.moving_y));
            // Negative y is upward. In the 80 by 24 window the arrow has 20 - 4 = 16 rows to
            // climb, which takes about 27 steps at 0.6 a step.
            EXPECT_EQ(p_fresh->getVelocity(), df::Vector(0, -0.6F));
            EXPECT_EQ(p_fresh->getAltitude(), 1);
            EXPECT_EQ(p_fresh->getSolidness(), df::SOFT);
        }
    }
}

struct ScoreCase {
    // Positive means the arrow is below its target and still on its way, as arrows move up.
    float dy;                   ///< moving arrow's y minus the target's
    std::optional<int> points;  ///< none: a miss
};

TEST(Arrows, HitScoresByCloseness) {
    // The points fit 30 less the distance, cut to a whole number: 30 - 2.5 = 27.5 gives 27. The
    // sign of the distance makes no difference. At 3.2 the boxes no longer meet, so the press is a
    // miss.
    const ScoreCase cases[] = {
        {0.0F, 30},
        {0.6F, 29},
        {-0.6F, 29},
        {2.5F, 27},
        {-2.5F, 27},
        // Boxes 3 high that touch still overlap.
        {3.0F, 27},
        {3.2F, std::nullopt},
        {-3.2F, std::nullopt},
    };
    for (std::size_t lane = 0; lane < 4; ++lane) {
        for (const ScoreCase& c : cases) {
            SCOPED_TRACE(std::string(LANE_ROWS[lane].target) + " dy " + std::to_string(c.dy));
            // A new game for each case starts the counters from zero and leaves no arrows over
            // from the case before.
            const GameRun game;
            GameRun::chooseSong(df::Keyboard::NUM1);
            df::Object* p_moving = placeMoving(static_cast<TestLane>(lane), TARGET_Y + c.dy);
            // The id is taken now because a hit removes the arrow, after which p_moving must not
            // be used. The search below goes by id for that reason.
            const int id = p_moving->getId();
            // Read before the tap, as the hit line is expected in the log under this step's
            // number.
            const int press = GameRun::now();
            GameRun::tap(LANE_ROWS[lane].key);
            GameRun::step();
            const bool hit = c.points.has_value();
            EXPECT_EQ(counter("Points"), c.points.value_or(0));
            EXPECT_EQ(counter("Misses"), hit ? 0 : 1);
            for (const LaneRow& other : LANE_ROWS) {
                // Comparing addresses picks out the row under test. The hit line must appear once
                // for that lane, and not at all for the other three or after a miss.
                EXPECT_EQ(stepsOf(other.hit_line), hit && &other == &LANE_ROWS[lane]
                                                       ? std::vector<int>{press}
                                                       : std::vector<int>{});
            }
            bool still_there = false;
            for (const df::Object* p_o : df::WM().getAllObjects(true)) {
                still_there = still_there || p_o->getId() == id;
            }
            EXPECT_EQ(still_there, !hit);
        }
    }
}

// The first arrow is placed farther from the target than the second, so the score tells which was
// hit: 29 for the first, 30 for the nearer one. Getting 29 shows that creation order decides, not
// closeness.
TEST(Arrows, OfTwoOverlappingArrowsTheFirstCreatedIsHit) {
    const GameRun game;
    GameRun::chooseSong(df::Keyboard::NUM1);
    const df::Object* p_first = placeMoving(LEFT, TARGET_Y + 0.6F);
    const df::Object* p_second = placeMoving(LEFT, TARGET_Y);
    const int second_id = p_second->getId();
    ASSERT_LT(p_first->getId(), second_id);
    GameRun::tap(df::Keyboard::LEFTARROW);
    GameRun::step();
    EXPECT_EQ(counter("Points"), 29);
    const std::vector<df::Object*> left = objectsOfType("LeftArrowMoving");
    ASSERT_EQ(left.size(), 1U);
    EXPECT_EQ(left[0]->getId(), second_id);
    // The other one can be hit by a later press: it has moved up 0.6 since.
    GameRun::step();
    GameRun::tap(df::Keyboard::LEFTARROW);
    GameRun::step();
    // 28 fits a distance of 1.2, from two steps of 0.6 since the arrow was placed level with the
    // target: 30 - 1.2 = 28.8, cut to 28.
    EXPECT_EQ(counter("Points"), 29 + 28);
    EXPECT_EQ(countOf("LeftArrowMoving"), 0U);
    EXPECT_EQ(counter("Misses"), 0);
}

// A single keyboard event. A press has no release of its own, so the key stays held until a case
// pushes KEY_RELEASED.
struct Push {
    Key key;
    df::EventKeyboardAction action;
};

// The points and misses are totals over both steps, so a lane press in before adds its own miss to
// the count.
struct FirstEventCase {
    const char* name;
    std::vector<Push> before;  ///< pushed in the step before, with no moving arrow in reach
    std::vector<Push> pushes;  ///< pushed in the judged step, in this order
    int points;
    int misses;
};

// A left moving arrow stands level with its target in the judged step: a judged left press
// scores 30, a judged press of another lane key is a miss.
TEST(Arrows, OnlyTheFirstKeyboardEventOfAStepIsJudged) {
    using df::Keyboard::DOWNARROW;
    using df::Keyboard::LEFTARROW;
    using df::Keyboard::RIGHTARROW;
    using df::Keyboard::UPARROW;
    // In the case with an earlier release, the one miss is the up press of the step before. The
    // release then takes the judged step, so the left press scores nothing. In the merely held
    // case the miss is the down press, and the left press still scores 30.
    const FirstEventCase cases[] = {
        {"a lane press alone", {}, {{LEFTARROW, df::KEY_PRESSED}}, 30, 0},
        {"the first of two lane presses",
         {},
         {{RIGHTARROW, df::KEY_PRESSED}, {LEFTARROW, df::KEY_PRESSED}},
         0,
         1},
        {"the second of two lane presses is ignored",
         {},
         {{LEFTARROW, df::KEY_PRESSED}, {RIGHTARROW, df::KEY_PRESSED}},
         30,
         0},
        {"a song key takes the step",
         {},
         {{df::Keyboard::NUM2, df::KEY_PRESSED}, {LEFTARROW, df::KEY_PRESSED}},
         0,
         0},
        {"any other key takes the step",
         {},
         {{df::Keyboard::A, df::KEY_PRESSED}, {LEFTARROW, df::KEY_PRESSED}},
         0,
         0},
        {"the engine's F11 does not take the step",
         {},
         {{df::Keyboard::F11, df::KEY_PRESSED}, {LEFTARROW, df::KEY_PRESSED}},
         30,
         0},
        {"a release earlier in the step takes it",
         {{UPARROW, df::KEY_PRESSED}},
         {{UPARROW, df::KEY_RELEASED}, {LEFTARROW, df::KEY_PRESSED}},
         0,
         1},
        {"a key merely held does not block a press",
         {{DOWNARROW, df::KEY_PRESSED}},
         {{LEFTARROW, df::KEY_PRESSED}},
         30,
         1},
        {"a held lane key is not judged again", {{LEFTARROW, df::KEY_PRESSED}}, {}, 0, 1},
        {"nor is its release",
         {{LEFTARROW, df::KEY_PRESSED}},
         {{LEFTARROW, df::KEY_RELEASED}},
         0,
         1},
    };
    for (const FirstEventCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun game;
        GameRun::chooseSong(df::Keyboard::NUM1);
        GameRun::step();
        for (const Push& p : c.before) {
            GameRun::push(p.key, p.action);
        }
        // Runs even when before is empty, so every case reaches the judged step after the same
        // number of steps.
        GameRun::step();
        // Placed only after the step before, so a left press in that step finds no arrow and
        // misses. The arrow has not moved yet when it is judged, which is why a hit scores the
        // full 30.
        placeMoving(LEFT, TARGET_Y);
        for (const Push& p : c.pushes) {
            GameRun::push(p.key, p.action);
        }
        GameRun::step();
        EXPECT_EQ(counter("Points"), c.points);
        EXPECT_EQ(counter("Misses"), c.misses);
        // Points above zero stand for a hit, which removes the arrow. In all other cases it must
        // still be there.
        EXPECT_EQ(countOf("LeftArrowMoving"), c.points > 0 ? 0U : 1U);
    }
}

}  // namespace
}  // namespace gametest
