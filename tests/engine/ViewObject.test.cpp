/*
 * Tests the on-screen label with a value: its defaults, where each named location puts it, how
 * view events change its value, and the characters it draws. Placement and events are checked on
 * the object directly, while drawing goes through a whole engine step and is read back from the
 * display manager's frame text. The expected numbers rest on a view of 80 columns by 24 rows.
 */
#include "df/ViewObject.h"

#include "TestSupport.h"
#include "Utf8.h"
#include "df/DisplayManager.h"
#include "df/EventView.h"
#include "df/WorldManager.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

class ViewObjectTest : public dftest::HeadlessEngineTest {};

// Splits the frame text into rows at each newline. getline gives no extra empty row for a newline
// at the very end, so the size of the result is the number of rows.
std::vector<std::string> frameRows() {
    std::vector<std::string> rows;
    std::istringstream in(df::DM().getFrameText());
    std::string row;
    while (std::getline(in, row)) {
        rows.push_back(row);
    }
    return rows;
}

TEST_F(ViewObjectTest, DefaultsAreThoseTheGameReliesOn) {
    auto* v = new df::ViewObject;
    EXPECT_EQ(v->getType(), "ViewObject");
    EXPECT_EQ(v->getSolidness(), df::SPECTRAL);
    EXPECT_EQ(v->getAltitude(), df::MAX_ALTITUDE);
    EXPECT_TRUE(v->getBorder());
    EXPECT_TRUE(v->getDrawValue());
    // The constructor has already registered for view events, and registering a second time is
    // refused with -1.
    EXPECT_EQ(v->registerInterest(df::VIEW_EVENT), -1);  // already interested
}

struct LocationCase {
    df::ViewObjectLocation location;
    bool border;
    float x;
    float y;
};

class ViewObjectLocations : public ViewObjectTest,
                            public ::testing::WithParamInterface<LocationCase> {};

TEST_P(ViewObjectLocations, PlacesOnTheNineSpotsOfTheView) {
    const LocationCase c = GetParam();
    auto* v = new df::ViewObject;
    // The border is chosen before the location, so the expected row already allows for the frame.
    v->setBorder(c.border);
    v->setLocation(c.location);
    EXPECT_FLOAT_EQ(v->getPosition().getX(), c.x);
    EXPECT_FLOAT_EQ(v->getPosition().getY(), c.y);
}

// Columns are 80/6 = 13.33, 40 and 400/6 = 66.67, the middles of the outer thirds being one sixth
// in from each side. With a border the top and bottom places are rows 1 and 22, which leaves a row
// for the frame; without one they are rows 0 and 23.
INSTANTIATE_TEST_SUITE_P(Locations, ViewObjectLocations,
                         ::testing::Values(LocationCase{df::TOP_LEFT, true, 80.0F / 6, 1},
                                           LocationCase{df::TOP_CENTER, true, 40, 1},
                                           LocationCase{df::TOP_RIGHT, false, 400.0F / 6, 0},
                                           LocationCase{df::CENTER_LEFT, true, 80.0F / 6, 12},
                                           LocationCase{df::CENTER_CENTER, true, 40, 12},
                                           LocationCase{df::CENTER_RIGHT, true, 400.0F / 6, 12},
                                           LocationCase{df::BOTTOM_LEFT, true, 80.0F / 6, 22},
                                           LocationCase{df::BOTTOM_CENTER, false, 40, 23},
                                           LocationCase{df::BOTTOM_RIGHT, true, 400.0F / 6, 22}));

TEST_F(ViewObjectTest, ViewEventsAddWithDeltaSetWithoutAndIgnoreOtherTags) {
    auto* points = new df::ViewObject;
    points->setViewString("Points");
    auto* misses = new df::ViewObject;
    misses->setViewString("Misses");
    const df::EventView add("Points", 29, true);
    EXPECT_EQ(df::WM().onEvent(&add), 2);  // both receive it, one acts
    df::WM().onEvent(&add);
    // Two events of 29 with the delta flag set give 58. The other object has a different tag and
    // stays at 0.
    EXPECT_EQ(points->getValue(), 58);
    EXPECT_EQ(misses->getValue(), 0);
    const df::EventView set("Misses", -3, false);
    // The handler returns 1 when the tag matches and it acts, and 0 when it ignores the event.
    // Without the delta flag the value becomes -3 whatever it was.
    EXPECT_EQ(misses->eventHandler(&set), 1);
    EXPECT_EQ(points->eventHandler(&set), 0);
    EXPECT_EQ(misses->getValue(), -3);
}

TEST_F(ViewObjectTest, DrawsTheStringAndValueInAFrameCentredOnItsPlace) {
    auto* v = new df::ViewObject;
    v->setLocation(df::BOTTOM_RIGHT);
    v->setViewString("Points");
    v->setValue(57);
    // Drawing happens within a step, so the frame holds the label only after one has run.
    steps(1);
    const auto rows = frameRows();
    ASSERT_EQ(rows.size(), 24U);
    // "Points 57" is 9 characters centred on column 66.67: columns 63 to 71, framed by 62 and 72.
    std::u32string top;
    std::u32string middle;
    std::u32string bottom;
    // Frame characters take three bytes each in UTF-8, so rows are decoded first and then compared
    // by column.
    ASSERT_TRUE(df::decodeUtf8(rows[21], top));
    ASSERT_TRUE(df::decodeUtf8(rows[22], middle));
    ASSERT_TRUE(df::decodeUtf8(rows[23], bottom));
    // 62 blanks, 11 frame characters and 7 blanks fill the 80 columns.
    EXPECT_EQ(top, std::u32string(62, U' ') + U"┌─────────┐" + std::u32string(7, U' '));
    EXPECT_EQ(middle, std::u32string(62, U' ') + U"│Points 57│" + std::u32string(7, U' '));
    EXPECT_EQ(bottom, std::u32string(62, U' ') + U"└─────────┘" + std::u32string(7, U' '));
}

}  // namespace
