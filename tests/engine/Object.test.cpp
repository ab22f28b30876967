/*
 * Exercises game objects in a headless engine, from their defaults to what they put on the screen.
 * Sprites are written as small text files, loaded under a label and given to objects by that
 * label. The drawing tests then step the engine and read the frame back as text, so they check
 * position, animation and layering through the same path a game uses.
 */
#include "df/Object.h"

#include "TestSupport.h"
#include "df/DisplayManager.h"
#include "df/ResourceManager.h"
#include "df/Sprite.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

class ObjectTest : public dftest::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        // Each frame is drawn with its own letter, so one character on the screen tells which
        // frame is showing. The first column is filled in both rows, which lets a test sample it
        // in either.
        dftest::writeFile("blink.txt",
                          "frames 3\nwidth 3\nheight 2\nslowdown 2\ncolor green\n"
                          "frame\nAAA\nA A\nframe\nBBB\nB B\nframe\nCCC\nC C\n");
        ASSERT_EQ(df::RM().loadSprite("blink.txt", "blink"), 0);
    }
};

TEST_F(ObjectTest, DefaultsAndIds) {
    auto* a = new df::Object;
    auto* b = new df::Object;
    EXPECT_EQ(a->getType(), "Object");
    EXPECT_LT(a->getId(), b->getId());
    EXPECT_EQ(a->getSolidness(), df::HARD);
    EXPECT_TRUE(a->isActive());
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->getBox(), df::Box(df::Vector(-0.5F, -0.5F), 0.99F, 0.99F));
    // 4 is the highest altitude accepted; a refused value returns -1.
    EXPECT_EQ(a->setAltitude(5), -1);
    EXPECT_EQ(a->setAltitude(-1), -1);
    EXPECT_EQ(a->setAltitude(4), 0);
    EXPECT_EQ(a->getAltitude(), 4);
}

TEST_F(ObjectTest, SpriteGivesACentredBoxAndAMissingOneChangesNothing) {
    auto* a = new df::Object;
    // An unknown label must leave the object without a sprite, and draw() then reports -1 since it
    // has nothing to show.
    EXPECT_EQ(a->setSprite("nope"), -1);
    EXPECT_EQ(a->getAnimation().getSprite(), nullptr);
    EXPECT_EQ(a->draw(), -1);
    EXPECT_EQ(a->setSprite("blink"), 0);
    // The box is centred on the object: a 3 by 2 sprite reaches from -1.5, -1.0, half its size up
    // and to the left.
    EXPECT_EQ(a->getBox(), df::Box(df::Vector(-1.5F, -1.0F), 3, 2));
    EXPECT_EQ(a->getAnimation().getSprite()->getFrameCount(), 3);
    EXPECT_EQ(a->getAnimation().getSprite()->getSlowdown(), 2);
}

TEST_F(ObjectTest, AnimationAdvancesAfterEverySlowdownDrawsAndWraps) {
    auto* a = new df::Object;
    a->setSprite("blink");
    a->setPosition({10, 5});
    std::string shown;
    // With slowdown 2 each of the three frames lasts two draws, so six draws make a full cycle and
    // the seventh shows the first frame again.
    for (int i = 0; i < 7; ++i) {
        steps(1);
        std::istringstream rows(df::DM().getFrameText());
        std::string row;
        // A two-row frame centred on row 5 covers rows 5 and 6 (cells are centred on whole
        // numbers, so its top edge at 4 rounds into row 5); its columns are 9 to 11.
        for (int r = 0; r <= 5; ++r) {
            std::getline(rows, row);
        }
        // Column 9 is the sprite's left edge, as the object is centred on 10.
        shown += row.substr(9, 1);
    }
    EXPECT_EQ(shown, "AABBCCA");
}

TEST_F(ObjectTest, HiddenAndInactiveObjectsAreNotDrawnAndAltitudesStackLowestFirst) {
    auto* low = new df::Object;
    low->setSprite("blink");
    low->setPosition({10, 5});
    low->setAltitude(3);
    dftest::writeFile("dots.txt", "frames 1\nwidth 3\nheight 2\nframe\nxxx\nx x\n");
    ASSERT_EQ(df::RM().loadSprite("dots.txt", "dots"), 0);
    auto* high = new df::Object;  // created later but in a lower layer
    high->setSprite("dots");
    // Centred on 11, it covers columns 10 to 12 while the other covers 9 to 11. They share 10 and
    // 11, so only column 12 can still show an x.
    high->setPosition({11, 5});
    high->setAltitude(1);
    steps(1);
    std::string rows = df::DM().getFrameText();
    // Each row takes 81 characters, 80 cells and a newline, so row 5 starts at 5 × 81 = 405.
    std::string row5 = rows.substr(std::size_t{5} * 81, 80);
    // Layer 1 is drawn first, so the altitude-3 object covers it where they overlap.
    EXPECT_EQ(row5.substr(9, 4), "AAAx");
    // One object is hidden and the other made inactive, so a blank row proves that either state
    // alone keeps an object off the screen.
    high->setVisible(false);
    low->setActive(false);
    steps(1);
    rows = df::DM().getFrameText();
    EXPECT_EQ(rows.substr(std::size_t{5} * 81, 80), std::string(80, ' '));
}

}  // namespace
