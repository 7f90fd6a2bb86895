/*
 * Checks the vertex maths behind filled, sliced and aspect-preserving images, without building any
 * scene objects. Each test passes a rectangle, mostly with the full 0 to 1 texture range, to a
 * static ImageGeometry function and compares the returned quads, fan or rectangle with hand-worked
 * numbers. Positions and texture coordinates are checked together for fills and slices, because a
 * partial image has to cut its texture rather than squeeze it.
 */
#include "engine/ui/ImageGeometry.h"

#include "UiFixture.h"

#include <cmath>
#include <gtest/gtest.h>

using engine::math::Rect;
using engine::math::Vector2;
using engine::ui::FillMethod;
using engine::ui::ImageGeometry;
using engine::ui::UiFan;
using engine::ui::UiQuad;

namespace {

const Rect kSquare{0, 0, 100, 100};
const Rect kFullUv{0, 0, 1, 1};

// Shoelace formula: the cross products of neighbouring corners add up to twice the area, with the
// last corner wrapping round to the first. The absolute value makes the winding direction
// irrelevant, and an empty fan gives 0.
float fanArea(const UiFan& fan) {
    float twice = 0.0f;
    for (int i = 0; i < fan.count; ++i) {
        const Vector2 a = fan.positions[static_cast<std::size_t>(i)];
        const Vector2 b = fan.positions[static_cast<std::size_t>((i + 1) % fan.count)];
        twice += Vector2::cross(a, b);
    }
    return std::fabs(twice) * 0.5f;
}

TEST(ImageGeometry, LinearFillsCutTheQuadAndItsTextureAlike) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Rect expected;
    };
    const Rect rect{0, 0, 100, 50};
    // Origin 0 fills from the left or bottom, origin 1 from the right or top. A quarter from the
    // right of a 100 wide rectangle keeps x from 75 to 100.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {0, 0, 25, 50}},
        {FillMethod::Horizontal, 1, 0.25f, {75, 0, 25, 50}},
        {FillMethod::Vertical, 0, 0.5f, {0, 0, 100, 25}},
        {FillMethod::Vertical, 1, 0.5f, {0, 25, 100, 25}},
        {FillMethod::Horizontal, 0, 1.0f, {0, 0, 100, 50}},
        {FillMethod::Horizontal, 0, 7.0f, {0, 0, 100, 50}}, // clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.method) << " origin " << c.origin
                                          << " amount " << c.amount);
        UiQuad q;
        ASSERT_TRUE(ImageGeometry::linearFill(rect, kFullUv, c.method, c.origin, c.amount, q));
        // Corners 0 and 2 are the lower left and upper right, which is enough to describe an
        // upright quad.
        engine::testing::expectRectNear(Rect::minMaxRect(q.positions[0].x, q.positions[0].y,
                                                         q.positions[2].x, q.positions[2].y),
                                        c.expected);
        // Texture coordinates cut at the same fraction.
        EXPECT_NEAR(q.uvs[0].x, c.expected.xMin() / 100.0f, 1e-5f);
        // Dividing by the full size works because the rectangle starts at 0: an edge at x = 75
        // must have u = 0.75.
        EXPECT_NEAR(q.uvs[2].x, c.expected.xMax() / 100.0f, 1e-5f);
        EXPECT_NEAR(q.uvs[2].y, c.expected.yMax() / 50.0f, 1e-5f);
    }
    UiQuad q;
    // Nothing is left to draw at zero or below, which linearFill reports by returning false.
    EXPECT_FALSE(ImageGeometry::linearFill(rect, kFullUv, FillMethod::Horizontal, 0, 0.0f, q));
    EXPECT_FALSE(ImageGeometry::linearFill(rect, kFullUv, FillMethod::Horizontal, 0, -1.0f, q));
}

TEST(ImageGeometry, RadialFillsCoverTheSweptShare) {
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        // Expected area out of 10000. The sweeps here end at a corner or the middle of a side, or
        // go all the way, so the area is exactly amount times 10000; other angles would not give
        // such a simple share.
        float area;
        // A point that must lie in the filled part, and one that must not.
        Vector2 inside;
        // A full fill leaves no uncovered point in the square, so those cases use (-1, -1), which
        // lies outside it.
        Vector2 outside;
    };
    // For Radial360, origin 2 starts at the top middle. A clockwise quarter sweeps round the
    // centre (50, 50) from (50, 100) to (100, 50), which covers (75, 75) but not (25, 75);
    // counter-clockwise swaps the two.
    const Case cases[] = {
        {"360 top clockwise, quarter",
         FillMethod::Radial360,
         2,
         true,
         0.25f,
         2500,
         {75, 75},
         {25, 75}},
        {"360 top counter-clockwise, quarter",
         FillMethod::Radial360,
         2,
         false,
         0.25f,
         2500,
         {25, 75},
         {75, 75}},
        {"360 bottom clockwise, eighth",
         FillMethod::Radial360,
         0,
         true,
         0.125f,
         1250,
         {30, 10},
         {70, 10}},
        {"360 right clockwise, half",
         FillMethod::Radial360,
         1,
         true,
         0.5f,
         5000,
         {50, 25},
         {50, 75}},
        {"360 full", FillMethod::Radial360, 0, true, 1.0f, 10000, {90, 90}, {-1, -1}},
        {"360 three quarters", FillMethod::Radial360, 0, true, 0.75f, 7500, {20, 80}, {75, 25}},
        {"180 bottom clockwise, half",
         FillMethod::Radial180,
         0,
         true,
         0.5f,
         5000,
         {25, 50},
         {75, 50}},
        {"180 left counter-clockwise, full",
         FillMethod::Radial180,
         1,
         false,
         1.0f,
         10000,
         {90, 90},
         {-1, -1}},
        {"90 bottom-left clockwise, half",
         FillMethod::Radial90,
         0,
         true,
         0.5f,
         5000,
         {20, 80},
         {80, 20}},
        {"90 top-right counter-clockwise, half",
         FillMethod::Radial90,
         2,
         false,
         0.5f,
         5000,
         {20, 80},
         {80, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFan fan;
        ImageGeometry::radialFill(kSquare, kFullUv, c.method, c.origin, c.amount, c.clockwise, fan);
        // Stops here on fewer than three corners, since the checks below need at least one
        // triangle.
        ASSERT_GE(fan.count, 3);
        EXPECT_NEAR(fanArea(fan), c.area, 0.5f);
        // Inside: within one of the fan's triangles.
        auto contains = [&](Vector2 p) {
            for (int i = 1; i + 1 < fan.count; ++i) {
                const Vector2 a = fan.positions[0];
                const Vector2 b = fan.positions[static_cast<std::size_t>(i)];
                const Vector2 d = fan.positions[static_cast<std::size_t>(i + 1)];
                const float c1 = Vector2::cross(b - a, p - a);
                const float c2 = Vector2::cross(d - b, p - b);
                const float c3 = Vector2::cross(a - d, p - d);
                // The point is inside when it lies on the same side of all three edges. Both signs
                // are accepted so that either winding works, and a point on an edge counts as
                // inside.
                if ((c1 >= 0 && c2 >= 0 && c3 >= 0) || (c1 <= 0 && c2 <= 0 && c3 <= 0)) {
                    return true;
                }
            }
            return false;
        };
        EXPECT_TRUE(contains(c.inside));
        EXPECT_FALSE(contains(c.outside));
        for (int i = 0; i < fan.count; ++i) {
            const auto k = static_cast<std::size_t>(i);
            EXPECT_NEAR(fan.uvs[k].x, fan.positions[k].x / 100.0f, 1e-5f);
            EXPECT_NEAR(fan.uvs[k].y, fan.positions[k].y / 100.0f, 1e-5f);
        }
    }
    UiFan empty;
    ImageGeometry::radialFill(kSquare, kFullUv, FillMethod::Radial360, 0, 0.0f, true, empty);
    EXPECT_EQ(empty.count, 0);
}

TEST(ImageGeometry, SlicedKeepsCornersAndShrinksBordersThatDoNotFit) {
    std::array<UiQuad, 9> quads;
    const engine::math::Vector4 border{10, 10, 10, 10};
    // The source is 40 x 40 with borders of 10, so the texture is cut at 10 / 40 = 0.25 and 0.75,
    // while the borders keep 10 units on screen. Index 0 is the bottom-left piece and index 4 the
    // centre.
    int count = ImageGeometry::sliced({0, 0, 100, 60}, kFullUv, border, {40, 40}, true, quads);
    ASSERT_EQ(count, 9);
    // Bottom-left corner keeps its size and its quarter of the texture.
    EXPECT_FLOAT_EQ(quads[0].positions[2].x, 10.0f);
    EXPECT_FLOAT_EQ(quads[0].uvs[2].x, 0.25f);
    // The centre stretches.
    EXPECT_FLOAT_EQ(quads[4].positions[0].x, 10.0f);
    EXPECT_FLOAT_EQ(quads[4].positions[2].x, 90.0f);
    EXPECT_FLOAT_EQ(quads[4].positions[2].y, 50.0f);
    EXPECT_FLOAT_EQ(quads[4].uvs[2].y, 0.75f);

    // Without the centre, only the eight border pieces remain.
    EXPECT_EQ(ImageGeometry::sliced({0, 0, 100, 60}, kFullUv, border, {40, 40}, false, quads), 8);
    // Ten units wide: the side borders shrink to 5 each and the middle column vanishes.
    count = ImageGeometry::sliced({0, 0, 10, 60}, kFullUv, border, {40, 40}, true, quads);
    // Two borders of 10 need 20 units but have 10, so each is halved. Three rows of two columns
    // remain, because the empty middle pieces are not counted.
    EXPECT_EQ(count, 6);
    EXPECT_FLOAT_EQ(quads[0].positions[2].x, 5.0f);
}

TEST(ImageGeometry, PreserveAspectFitsInsideByThePivot) {
    // A 200 x 100 image is scaled by 0.5 to fit the width. That leaves 50 units of height, and the
    // pivot's 0.5 puts half of them below: y = 25.
    engine::testing::expectRectNear(
        ImageGeometry::preserveAspect(kSquare, {200, 100}, {0.5f, 0.5f}), {0, 25, 100, 50});
    engine::testing::expectRectNear(ImageGeometry::preserveAspect(kSquare, {50, 100}, {0, 0}),
                                    {0, 0, 50, 100});
    // Pivot 1 puts all 50 spare units on the left.
    engine::testing::expectRectNear(ImageGeometry::preserveAspect(kSquare, {50, 100}, {1, 1}),
                                    {50, 0, 50, 100});
}

} // namespace
