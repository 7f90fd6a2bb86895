/*
 * Tests a rectangle stored as a minimum corner plus a size, which includes its minimum edges and
 * excludes its maximum ones. That rule lets neighbouring rectangles tile a plane with each point
 * in one of them, and overlaps follows the same rule. The setters are checked for what they hold
 * fixed: an edge setter keeps the opposite edge, setCenter keeps the size, and setSize keeps the
 * minimum corner.
 */
#include "engine/math/Rect.h"

#include "tests/engine/math/MathTestPrinters.h"

#include <gtest/gtest.h>

namespace engine::math {
namespace {

TEST(Rect, ContainsIncludesMinEdgesAndExcludesMaxEdges) {
    const Rect r{1, 2, 3, 4}; // x in [1, 4), y in [2, 6)
    struct Case {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {{1, 2}, true},      {{2.5f, 4}, true}, {{3.99f, 5.99f}, true}, {{1, 5.99f}, true},
        {{4, 3}, false},     {{2, 6}, false},   {{4, 6}, false},        {{0.99f, 3}, false},
        {{2, 1.99f}, false}, {{-2, -3}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.contains(c.point), c.inside) << testing::PrintToString(c.point);
    }
}

TEST(Rect, NeighboursNeverShareAPoint) {
    const Rect left{0, 0, 1, 1};
    const Rect right{1, 0, 1, 1};
    // The shared edge x = 1 belongs to the right rectangle only.
    EXPECT_FALSE(left.contains({1, 0.5f}));
    EXPECT_TRUE(right.contains({1, 0.5f}));
    EXPECT_FALSE(left.overlaps(right));
    EXPECT_FALSE(right.overlaps(left));
}

TEST(Rect, Overlaps) {
    const Rect r{0, 0, 10, 10};
    struct Case {
        Rect other;
        bool overlaps;
    };
    // Touching along an edge is not an overlap, but containment is, in either direction.
    const Case cases[] = {
        {{5, 5, 10, 10}, true},     {{2, 2, 1, 1}, true},   {{-5, -5, 30, 30}, true},
        {{10, 0, 5, 5}, false},     {{0, -5, 5, 5}, false}, {{11, 11, 1, 1}, false},
        {{9.5f, 9.5f, 1, 1}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.overlaps(c.other), c.overlaps) << testing::PrintToString(c.other);
        // Asked the other way round, the answer must be the same.
        EXPECT_EQ(c.other.overlaps(r), c.overlaps) << testing::PrintToString(c.other);
    }
}

TEST(Rect, Getters) {
    // Takes edges, not a size: from -1 to 3 is a width of 4, and from 2 to 8 a height of 6.
    const Rect r = Rect::minMaxRect(-1, 2, 3, 8);
    EXPECT_EQ(r, Rect(-1, 2, 4, 6));
    EXPECT_EQ(r.xMin(), -1.0f);
    EXPECT_EQ(r.xMax(), 3.0f);
    EXPECT_EQ(r.yMin(), 2.0f);
    EXPECT_EQ(r.yMax(), 8.0f);
    EXPECT_EQ(r.min(), Vector2(-1, 2));
    EXPECT_EQ(r.max(), Vector2(3, 8));
    EXPECT_EQ(r.center(), Vector2(1, 5));
    EXPECT_EQ(r.size(), Vector2(4, 6));
    EXPECT_EQ(Rect(Vector2(1, 2), Vector2(3, 4)), Rect(1, 2, 3, 4));
}

TEST(Rect, EdgeSettersKeepTheOppositeEdge) {
    Rect r{0, 0, 10, 10};
    // Moving the left edge to 2 with the right one held at 10 leaves a width of 8.
    r.setXMin(2);
    EXPECT_EQ(r, Rect(2, 0, 8, 10));
    r.setYMax(4);
    EXPECT_EQ(r, Rect(2, 0, 8, 4));
    r.setMin({3, 1});
    EXPECT_EQ(r.max(), Vector2(10, 4));
    r.setMax({5, 5});
    EXPECT_EQ(r, Rect(3, 1, 2, 4));
}

TEST(Rect, CenterAndSizeSetters) {
    Rect r{0, 0, 4, 2};
    // The corner follows from the kept size: 10 - 4 / 2 = 8 and 10 - 2 / 2 = 9.
    r.setCenter({10, 10});
    EXPECT_EQ(r, Rect(8, 9, 4, 2));
    r.setSize({1, 1});
    EXPECT_EQ(r, Rect(8, 9, 1, 1));
    r.setPosition({0, 0});
    EXPECT_EQ(r, Rect(0, 0, 1, 1));
}

} // namespace
} // namespace engine::math
