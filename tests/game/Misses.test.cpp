// Misses: a moving arrow leaving the world, a press with nothing to hit, and at most one counted
// miss per step.
#include "GameHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gametest {
namespace {

struct OutCase {
    TestLane lane;
    const char* type;
    bool logs_out;
};

// From y = 20 a box 3 high is wholly above the top edge after its 36th move (y = -1.6).
TEST(Misses, AnArrowThatLeavesTheWorldReportsOneMiss) {
    const OutCase cases[] = {
        {LEFT, "LeftArrowMoving", true},
        {DOWN, "DownArrowMoving", false},
        {UP, "UpArrowMoving", false},
        {RIGHT, "RightArrowMoving", false},
    };
    for (const OutCase& c : cases) {
        SCOPED_TRACE(c.type);
        const GameRun game;
        GameRun::chooseSong(df::Keyboard::NUM1);
        const int first_move = GameRun::now();
        const df::Object* p_arrow = newMoving(c.lane);
        ASSERT_EQ(p_arrow->getType(), c.type);
        const int id = p_arrow->getId();
        const int out_step = first_move + 35;
        GameRun::stepTo(out_step);
        EXPECT_EQ(counter("Misses"), 0);
        GameRun::step();
        EXPECT_EQ(counter("Misses"), 1);
        EXPECT_EQ(stepsOf("MISS RECEIVED"), std::vector<int>{out_step});
        EXPECT_EQ(stepsOf("LEFT ARROW OUT"),
                  c.logs_out ? std::vector<int>{out_step} : std::vector<int>{});
        for (const df::Object* p_o : objectsOfType(c.type)) {
            EXPECT_NE(p_o->getId(), id) << "deleted in the step it left";
        }
    }
}

struct Leaver {
    TestLane lane;
    float y;  ///< -1.0 leaves in the first step, -0.4 in the second
};

struct PerStepCase {
    const char* name;
    std::vector<Leaver> leavers;
    bool missed_press;         ///< a right press with no right arrow in the first step
    std::vector<int> counted;  ///< steps (from the first, 0) with a counted miss
};

TEST(Misses, AtMostOneMissIsCountedPerStep) {
    const PerStepCase cases[] = {
        {"two arrows leave together", {{LEFT, -1.0F}, {UP, -1.0F}}, false, {0}},
        {"four arrows leave together",
         {{LEFT, -1.0F}, {DOWN, -1.0F}, {UP, -1.0F}, {RIGHT, -1.0F}},
         false,
         {0}},
        {"a missed press and an arrow leaving", {{DOWN, -1.0F}}, true, {0}},
        {"a missed press alone", {}, true, {0}},
        {"misses in two steps in a row", {{LEFT, -1.0F}, {RIGHT, -0.4F}}, false, {0, 1}},
    };
    for (const PerStepCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun game;
        GameRun::chooseSong(df::Keyboard::NUM1);
        const int first = GameRun::now();
        for (const Leaver& l : c.leavers) {
            placeMoving(l.lane, l.y);
        }
        if (c.missed_press) {
            GameRun::tap(df::Keyboard::RIGHTARROW);
        }
        GameRun::step(3);
        std::vector<int> expected;
        for (const int s : c.counted) {
            expected.push_back(first + s);
        }
        EXPECT_EQ(stepsOf("MISS RECEIVED"), expected);
        EXPECT_EQ(counter("Misses"), static_cast<int>(c.counted.size()));
        EXPECT_EQ(counter("Points"), 0);
    }
}

}  // namespace
}  // namespace gametest
