#include "platform/sfml/FrameDamage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using df::DamageRect;
using df::FrameDamage;

/// A 10 × 10 square at (x, y) as two triangles, in colour shade.
void square(std::vector<sf::Vertex>& out, float x, float y, sf::Uint8 shade = 255) {
    const sf::Color c(shade, shade, shade);
    const sf::Vertex a({x, y}, c);
    const sf::Vertex b({x + 10, y}, c);
    const sf::Vertex d({x, y + 10}, c);
    const sf::Vertex e({x + 10, y + 10}, c);
    out.insert(out.end(), {a, b, d, d, b, e});
}

bool covers(const FrameDamage& damage, const DamageRect& r) {
    return std::ranges::any_of(damage.rects(), [&](const DamageRect& d) {
        return d.left <= r.left && d.top <= r.top && d.right >= r.right && d.bottom >= r.bottom;
    });
}

/// Squares 100 pixels apart along a row.
std::vector<sf::Vertex> row(int count) {
    std::vector<sf::Vertex> v;
    for (int i = 0; i < count; ++i) {
        square(v, 100.0F * static_cast<float>(i), 0);
    }
    return v;
}

TEST(FrameDamage, SamePictureHasNone) {
    FrameDamage damage;
    damage.compare(row(5), row(5));
    damage.compare({}, {});
    EXPECT_TRUE(damage.empty());
}

TEST(FrameDamage, ChangedSquareDamagesOnlyItsPlaceBeforeAndAfter) {
    std::vector<sf::Vertex> after = row(5);
    for (int i = 12; i < 18; ++i) {  // the third square moves down 30 pixels
        after[static_cast<std::size_t>(i)].position.y += 30;
    }
    FrameDamage damage;
    damage.compare(row(5), after);
    ASSERT_EQ(damage.rects().size(), 2U);  // 20 pixels apart: not merged
    EXPECT_TRUE(covers(damage, {200, 0, 210, 10}));
    EXPECT_TRUE(covers(damage, {200, 30, 210, 40}));
    EXPECT_FLOAT_EQ(damage.area(), 2 * 10 * 10);
}

TEST(FrameDamage, ColourAloneIsAChange) {
    std::vector<sf::Vertex> after;
    square(after, 0, 0, 90);
    FrameDamage damage;
    damage.compare(row(1), after);
    EXPECT_TRUE(covers(damage, {0, 0, 10, 10}));
}

TEST(FrameDamage, InsertionDamagesFromTheFirstToTheLastDifference) {
    // One square more before the last two: the squares before it and the two after it, shifted
    // along the batch but unchanged, are not damage.
    const std::vector<sf::Vertex> before = row(5);
    std::vector<sf::Vertex> after(before.begin(), before.begin() + 18);
    square(after, 250, 50);
    after.insert(after.end(), before.begin() + 18, before.end());
    FrameDamage damage;
    damage.compare(before, after);
    ASSERT_EQ(damage.rects().size(), 1U);
    EXPECT_TRUE(covers(damage, {250, 50, 260, 60}));
    EXPECT_FLOAT_EQ(damage.area(), 10 * 10);
}

TEST(FrameDamage, RemovalDamagesWhereTheGoneThingWas) {
    const std::vector<sf::Vertex> before = row(5);
    std::vector<sf::Vertex> after(before.begin(), before.begin() + 6);
    after.insert(after.end(), before.begin() + 12, before.end());
    FrameDamage damage;
    damage.compare(before, after);
    ASSERT_EQ(damage.rects().size(), 1U);
    EXPECT_TRUE(covers(damage, {100, 0, 110, 10}));
    EXPECT_FLOAT_EQ(damage.area(), 10 * 10);
}

TEST(FrameDamage, ManyChangesMergeIntoAFewRectsThatCoverThemAll) {
    // Forty squares far apart change colour: the damage stays at most MAX_RECTS rectangles,
    // which do not overlap and cover every square.
    std::vector<sf::Vertex> before;
    std::vector<sf::Vertex> after;
    std::vector<DamageRect> changed;
    for (int i = 0; i < 40; ++i) {
        const auto x = static_cast<float>((i * 137) % 900);
        const auto y = static_cast<float>((i * 61) % 700);
        square(before, x, y, 255);
        square(after, x, y, 10);
        changed.push_back({x, y, x + 10, y + 10});
    }
    FrameDamage damage;
    damage.compare(before, after);
    EXPECT_LE(damage.rects().size(), FrameDamage::MAX_RECTS);
    for (const DamageRect& r : changed) {
        EXPECT_TRUE(covers(damage, r)) << r.left << "," << r.top;
    }
    for (std::size_t a = 0; a < damage.rects().size(); ++a) {
        for (std::size_t b = a + 1; b < damage.rects().size(); ++b) {
            EXPECT_FALSE(damage.rects()[a].touches(damage.rects()[b], 0.0F));
        }
    }
}

TEST(FrameDamage, RedrawKeepsTheTrianglesThatMeetTheRectInOrder) {
    std::vector<sf::Vertex> batch = row(4);
    std::vector<sf::Vertex> out;
    df::appendTrianglesMeeting(batch, {95, 0, 205, 5}, out);
    ASSERT_EQ(out.size(), 12U);  // the second and third squares, both triangles each
    EXPECT_EQ(out.front().position.x, 100.0F);
    EXPECT_EQ(out.back().position.x, 210.0F);
}

TEST(FrameDamage, RedrawRangesStartWhereTheWholeBatchsRunsStart) {
    // Squares 100 pixels apart, two triangles each: with runs of 4 triangles, squares 0-1 are
    // run 0, squares 2-3 run 1, and so on. Vertex indices are 6 a square.
    struct Case {
        const char* what;
        DamageRect rect;
        std::size_t run_triangles;
        std::vector<df::VertexRange> expected;
    };
    const std::vector<Case> cases = {
        {"nothing meets", {1000, 0, 1050, 5}, 4, {}},
        {"the first square", {0, 0, 5, 5}, 4, {{0, 6}}},
        // Square 1 is the second of its run: the range starts at square 0, the run's start.
        {"a square within its run", {105, 0, 108, 5}, 4, {{0, 12}}},
        {"the run after", {305, 0, 308, 5}, 4, {{12, 12}}},
        // Squares 1 and 2 meet: runs 0 and 1 join into one range, ending after square 2.
        {"neighbouring runs", {105, 0, 205, 5}, 4, {{0, 18}}},
        {"one triangle a run", {205, 0, 305, 5}, 1, {{12, 12}}},
    };
    const std::vector<sf::Vertex> batch = row(6);
    for (const Case& c : cases) {
        std::vector<df::VertexRange> ranges;
        df::appendRedrawRanges(batch, c.rect, c.run_triangles, ranges);
        EXPECT_EQ(ranges, c.expected) << c.what;
    }
    // Two rectangles apart: one range for each run they meet.
    std::vector<df::VertexRange> ranges;
    df::appendRedrawRanges(batch, {105, 0, 108, 5}, 4, ranges);
    df::appendRedrawRanges(batch, {505, 0, 508, 5}, 4, ranges);
    const std::vector<df::VertexRange> apart = {{0, 12}, {24, 12}};
    EXPECT_EQ(ranges, apart);
}

}  // namespace
