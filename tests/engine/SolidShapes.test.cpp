/*
 * Checks that block and line characters become coloured triangles of the right extent within a
 * cell. A table gives the expected triangle count, bounds and area per character, and two helpers
 * measure the bounds and area from the vertices. Further tests cover appending to a filled list,
 * characters that are refused, and very small cells.
 */
#include "platform/sfml/SolidShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using df::appendSolidShape;
using df::PixelCell;

// A 12 × 32 cell centred on (106, 216): its edges are 100, 112, 200 and 232.
constexpr PixelCell CELL{106.0F, 216.0F, 12.0F, 32.0F};

struct Bounds {
    float left, top, right, bottom;
};

Bounds boundsOf(const std::vector<sf::Vertex>& vertices) {
    // Starts inside out, so the first vertex replaces all four sides; an empty list leaves it that
    // way.
    Bounds b{1e9F, 1e9F, -1e9F, -1e9F};
    for (const sf::Vertex& v : vertices) {
        b.left = std::min(b.left, v.position.x);
        b.top = std::min(b.top, v.position.y);
        b.right = std::max(b.right, v.position.x);
        b.bottom = std::max(b.bottom, v.position.y);
    }
    return b;
}

float areaOf(const std::vector<sf::Vertex>& vertices) {
    float area = 0;
    // Adding 2 to i rather than taking 2 from size() keeps the unsigned comparison right for an
    // empty list.
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
        const sf::Vector2f a = vertices[i].position;
        const sf::Vector2f b = vertices[i + 1].position;
        const sf::Vector2f c = vertices[i + 2].position;
        // Half the cross product of two sides, made positive so the winding order does not matter.
        // Corners (100, 232), (112, 232) and (112, 200) give |12 * -32 - 12 * 0| / 2 = 192, which
        // is 12 * 16.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0F;
    }
    return area;
}

struct ShapeCase {
    char32_t ch;
    std::size_t triangles;
    Bounds bounds;
    // Sum over the triangles, so overlaps count twice: a corner such as '┌' is 14 + 34 = 48,
    // although its two arms share a 2 x 2 square.
    float area;  // in pixels
};

// Lines are 2 px thick across (32 / 16) and 2 px thick down (12 / 8, rounded); they pass through
// the centre (106, 216) and reach the edges they point to.
const ShapeCase SHAPES[] = {
    {U'█', 2, {100, 200, 112, 232}, 12 * 32},
    {U'▀', 2, {100, 200, 112, 216}, 12 * 16},
    {U'▄', 2, {100, 216, 112, 232}, 12 * 16},
    {U'▌', 2, {100, 200, 106, 232}, 6 * 32},
    {U'▐', 2, {106, 200, 112, 232}, 6 * 32},
    {U'◢', 1, {100, 200, 112, 232}, 12 * 16},
    {U'◣', 1, {100, 200, 112, 232}, 12 * 16},
    {U'◤', 1, {100, 200, 112, 232}, 12 * 16},
    {U'◥', 1, {100, 200, 112, 232}, 12 * 16},
    {U'─', 2, {100, 215, 112, 217}, 12 * 2},
    {U'│', 2, {105, 200, 107, 232}, 2 * 32},
    {U'┌', 4, {105, 215, 112, 232}, 7 * 2 + 2 * 17},
    {U'┐', 4, {100, 215, 107, 232}, 7 * 2 + 2 * 17},
    {U'└', 4, {105, 200, 112, 217}, 7 * 2 + 2 * 17},
    {U'┘', 4, {100, 200, 107, 217}, 7 * 2 + 2 * 17},
};

TEST(SolidShapes, FillTheirPartOfTheCellExactly) {
    const sf::Color colour(10, 20, 30);
    for (const ShapeCase& c : SHAPES) {
        SCOPED_TRACE(static_cast<unsigned>(c.ch));
        std::vector<sf::Vertex> vertices;
        ASSERT_TRUE(appendSolidShape(vertices, CELL, c.ch, colour));
        ASSERT_EQ(vertices.size(), c.triangles * 3);
        const Bounds b = boundsOf(vertices);
        EXPECT_FLOAT_EQ(b.left, c.bounds.left);
        EXPECT_FLOAT_EQ(b.top, c.bounds.top);
        EXPECT_FLOAT_EQ(b.right, c.bounds.right);
        EXPECT_FLOAT_EQ(b.bottom, c.bounds.bottom);
        EXPECT_FLOAT_EQ(areaOf(vertices), c.area);
        for (const sf::Vertex& v : vertices) {
            EXPECT_EQ(v.color, colour);
            // One shared texture point keeps the texture constant over the whole shape.
            EXPECT_EQ(v.texCoords, sf::Vector2f(df::SOLID_TEXEL, df::SOLID_TEXEL));
        }
    }
}

TEST(SolidShapes, AppendAfterWhatIsThere) {
    std::vector<sf::Vertex> vertices(5);
    ASSERT_TRUE(appendSolidShape(vertices, CELL, U'█', sf::Color::Red));
    EXPECT_EQ(vertices.size(), 5U + 6U);
    EXPECT_EQ(vertices[4].color, sf::Color::White);  // untouched default
    EXPECT_EQ(vertices[5].color, sf::Color::Red);
}

TEST(SolidShapes, LeaveOtherCharactersToTheFont) {
    for (const char32_t ch : {U'A', U' ', U'^', U'↑', U'┼', U'═', U'▒', U'■'}) {
        std::vector<sf::Vertex> vertices;
        EXPECT_FALSE(appendSolidShape(vertices, CELL, ch, sf::Color::White))
            << static_cast<unsigned>(ch);
        // A refusal must leave the list as it was.
        EXPECT_TRUE(vertices.empty());
    }
}

TEST(SolidShapes, LinesStayAtLeastOnePixelThickInTinyCells) {
    std::vector<sf::Vertex> vertices;
    // An eighth of the height would be 4 / 8 = 0.5 px here.
    ASSERT_TRUE(appendSolidShape(vertices, {2.0F, 2.0F, 4.0F, 4.0F}, U'─', sf::Color::White));
    const Bounds b = boundsOf(vertices);
    EXPECT_FLOAT_EQ(b.right - b.left, 4.0F);  // ─ across the whole cell
    EXPECT_FLOAT_EQ(b.bottom - b.top, 1.0F);  // one pixel thick
}

}  // namespace
