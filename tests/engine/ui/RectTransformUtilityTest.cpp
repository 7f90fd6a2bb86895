/*
 * Checks the conversions between world space, screen pixels and a rectangle's local space, with
 * and without a camera. The first test goes from world to screen. The second goes the other way,
 * into local points, and asks whether a pixel lies inside a rectangle. A camera is passed as a
 * pointer to a view-projection matrix; with a null pointer world x and y count as pixels already.
 */
#include "engine/ui/RectTransformUtility.h"

#include "UiFixture.h"
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

using engine::math::Matrix4x4;
using engine::math::Vector2;
using engine::math::Vector3;
using engine::ui::RectTransformUtility;

namespace {

class RectTransformUtilityTest : public engine::testing::UiFixture {};

TEST_F(RectTransformUtilityTest, WorldToScreenWithAndWithoutACamera) {
    const Vector2 overlay = RectTransformUtility::worldToScreenPoint(nullptr, {12, 34, 5});
    // Depth is dropped: z = 5 has no influence on the result.
    EXPECT_EQ(overlay, (Vector2{12, 34}));

    // A camera at the origin looking down +z: points on its axis land in the screen's centre.
    const Matrix4x4 viewProjection = Matrix4x4::perspective(60, 800.0f / 600.0f, 0.1f, 100.0f) *
                                     Matrix4x4::lookAt({0, 0, 0}, {0, 0, 1});
    const Vector2 centre = RectTransformUtility::worldToScreenPoint(&viewProjection, {0, 0, 10});
    EXPECT_NEAR(centre.x, 400.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 300.0f, 1e-2f);
    const Vector2 up = RectTransformUtility::worldToScreenPoint(&viewProjection, {0, 1, 10});
    EXPECT_NEAR(up.x, 400.0f, 1e-2f);
    // Screen y grows upwards, so a point above the axis lands above the centre.
    EXPECT_GT(up.y, 300.0f);
    // Into a viewport of its own.
    const Vector2 inViewport =
        RectTransformUtility::worldToScreenPoint(&viewProjection, {0, 0, 10}, {100, 100, 200, 100});
    // The centre of the viewport includes its offset: 100 + 200 / 2 = 200 and 100 + 100 / 2 = 150.
    EXPECT_NEAR(inViewport.x, 200.0f, 1e-2f);
    EXPECT_NEAR(inViewport.y, 150.0f, 1e-2f);
}

TEST_F(RectTransformUtilityTest, ScreenPointsIntoRectangles) {
    auto& canvas = makeCanvas();
    auto& rect = makeRect("Panel", canvas.transform(), {100, 100, 200, 100});
    Vector2 local;
    ASSERT_TRUE(
        RectTransformUtility::screenPointToLocalPointInRectangle(rect, {150, 120}, nullptr, local));
    EXPECT_NEAR(local.x, 50.0f, 1e-3f); // pivot at the lower-left corner
    EXPECT_NEAR(local.y, 20.0f, 1e-3f);
    // (300, 200) is exactly the upper-right corner, 100 + 200 and 100 + 100, and the edge counts
    // as inside. One pixel further right is outside.
    EXPECT_TRUE(RectTransformUtility::rectangleContainsScreenPoint(rect, {300, 200}));
    EXPECT_FALSE(RectTransformUtility::rectangleContainsScreenPoint(rect, {301, 200}));

    // A world-space rectangle seen through a camera: 4 units wide, 10 in front of it.
    auto& worldRect = engine::ui::createUiObject("Sign");
    worldRect.setSizeDelta({4, 2});
    worldRect.setPosition({0, 0, 10});
    const Matrix4x4 viewProjection = Matrix4x4::perspective(60, 800.0f / 600.0f, 0.1f, 100.0f) *
                                     Matrix4x4::lookAt({0, 0, 0}, {0, 0, 1});
    // Projecting a known world point first gives a pixel whose local answer is known: 2 units
    // right of the rectangle's position must come back as x = 2.
    const Vector2 rightEdge = RectTransformUtility::worldToScreenPoint(&viewProjection, {2, 0, 10});
    ASSERT_TRUE(RectTransformUtility::screenPointToLocalPointInRectangle(worldRect, rightEdge,
                                                                         &viewProjection, local));
    EXPECT_NEAR(local.x, 2.0f, 1e-3f);
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
    EXPECT_TRUE(
        RectTransformUtility::rectangleContainsScreenPoint(worldRect, {400, 300}, &viewProjection));
    EXPECT_FALSE(
        RectTransformUtility::rectangleContainsScreenPoint(worldRect, {10, 10}, &viewProjection));
    // Edge on: no answer.
    worldRect.setLocalEulerAngles({0, 90, 0});
    // Turned by 90 degrees about y, the rectangle's plane contains the ray through the screen's
    // centre, so there is no single point where they meet.
    EXPECT_FALSE(RectTransformUtility::screenPointToLocalPointInRectangle(worldRect, {400, 300},
                                                                          &viewProjection, local));
}

} // namespace
