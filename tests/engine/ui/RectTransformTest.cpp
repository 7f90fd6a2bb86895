/*
 * Checks how anchors, pivot, size delta and anchored position together place a rectangle, and that
 * the other ways of setting it agree with them. Each test creates children below a parent of known
 * size, changes one or more properties and compares the result in world space. No test runs a
 * frame: a change has to show in the next read, and only a move through the plain Transform
 * interface is followed by an explicit refresh.
 */
#include "engine/ui/RectTransform.h"

#include "UiFixture.h"

#include <gtest/gtest.h>

using engine::math::Rect;
using engine::math::Vector2;
using engine::math::Vector3;
using engine::ui::Axis;
using engine::ui::createUiObject;
using engine::ui::RectEdge;
using engine::ui::RectTransform;

namespace {

// The type of the first argument picks between this and the three-dimensional overload, so callers
// can write the expected value as a bare braced list.
void expectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

void expectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// A 400 x 300 parent whose pivot is its lower-left corner, at the world origin: the child's
// rectangle in the parent's space is its placement in world space.
class RectTransformTest : public engine::testing::UiFixture {
protected:
    // With both anchors in one point, the size delta is the size itself. Pivot and position at
    // zero then put the lower-left corner at the world origin.
    RectTransformTest() : parent(createUiObject("Parent")) {
        parent.setAnchors({0, 0}, {0, 0});
        parent.setPivot({0, 0});
        parent.setSizeDelta({400, 300});
        parent.setAnchoredPosition({0, 0});
    }

    // The child's rectangle in the parent's space (= world space here).
    static Rect placed(const RectTransform& rect) {
        // Corners 0 and 2 are the lower left and upper right, so this holds only for children that
        // are not rotated.
        const auto corners = rect.worldCorners();
        return Rect::minMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
    }

    RectTransform& parent;
};

struct AnchorCase {
    const char* name;
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    Vector2 sizeDelta;
    Vector2 anchoredPosition;
    // For a stretched case such as the one with margins, the size is 400 - 20 by 300 - 40. The
    // centre pivot sits at (200, 150), so the corner is at (200 - 190, 150 - 130) = (10, 20).
    Rect expected; // in the parent's space
};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    const AnchorCase cases[] = {
        // Point anchors: the size is sizeDelta, the pivot sits at anchor + anchoredPosition.
        {"centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {0, 0},
         {150, 125, 100, 50}},
        {"centre moved",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {10, -20},
         {160, 105, 100, 50}},
        {"top right, pivot top right",
         {1, 1},
         {1, 1},
         {1, 1},
         {80, 40},
         {-10, -10},
         {310, 250, 80, 40}},
        {"bottom left, pivot centre",
         {0, 0},
         {0, 0},
         {0.5f, 0.5f},
         {80, 40},
         {0, 0},
         {-40, -20, 80, 40}},
        // Stretched: the size follows the parent, sizeDelta adds to it.
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 400, 300}},
        {"stretch with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-20, -40},
         {0, 0},
         {10, 20, 380, 260}},
        {"stretch, pivot lower left, offset",
         {0, 0},
         {1, 1},
         {0, 0},
         {-20, -40},
         {5, 5},
         {5, 5, 380, 260}},
        {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 60}, {0, 0}, {0, 240, 400, 60}},
        {"middle half",
         {0.25f, 0.25f},
         {0.75f, 0.75f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {100, 75, 200, 150}},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a new child, so no property carries over from the case before.
        RectTransform& child = createUiObject("Child", &parent);
        child.setAnchors(c.anchorMin, c.anchorMax);
        child.setPivot(c.pivot);
        child.setSizeDelta(c.sizeDelta);
        child.setAnchoredPosition(c.anchoredPosition);
        engine::testing::expectRectNear(placed(child), c.expected);
        // rect() is relative to the pivot.
        const Rect local = child.rect();
        // The pivot is the local origin, so a 100 x 50 rectangle with a centre pivot starts at
        // (-50, -25).
        engine::testing::expectRectNear(local, {-c.pivot.x * c.expected.width,
                                                -c.pivot.y * c.expected.height, c.expected.width,
                                                c.expected.height});
        expectNear(child.anchoredPosition(), c.anchoredPosition);
    }
}

TEST_F(RectTransformTest, OffsetsAndSizeDeltaDescribeTheSameRectangle) {
    RectTransform& child = createUiObject("Child", &parent);
    child.setAnchors({0, 0}, {1, 1});
    // An off-centre pivot shows that the offsets describe the corners wherever the pivot is.
    child.setPivot({0.25f, 0.75f});
    child.setOffsetMin({10, 20});
    child.setOffsetMax({-30, -40});
    // Each offset is measured from its own anchor: the upper-right corner is at (400 - 30, 300 -
    // 40) = (370, 260), which leaves 360 x 240.
    engine::testing::expectRectNear(placed(child), {10, 20, 360, 240});
    expectNear(child.offsetMin(), {10, 20});
    expectNear(child.offsetMax(), {-30, -40});
    // The size delta is offsetMax minus offsetMin: -30 - 10 = -40 and -40 - 20 = -60.
    expectNear(child.sizeDelta(), {-40, -60});

    // Moving one corner keeps the other in place.
    child.setOffsetMin({0, 0});
    engine::testing::expectRectNear(placed(child), {0, 0, 370, 260});
    expectNear(child.offsetMax(), {-30, -40});
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAndInsetFromEdges) {
    RectTransform& child = createUiObject("Child", &parent);
    child.setAnchors({0.25f, 0}, {0.75f, 1});
    child.setSizeWithCurrentAnchors(Axis::Horizontal, 150);
    child.setSizeWithCurrentAnchors(Axis::Vertical, 100);
    EXPECT_NEAR(child.rect().width, 150, 1e-3f);
    EXPECT_NEAR(child.rect().height, 100, 1e-3f);
    // The anchors span 200 x 300 of the parent, so a size of 150 x 100 is stored as the
    // differences -50 and -200.
    expectNear(child.sizeDelta(), {-50, -200});

    child.setInsetAndSizeFromParentEdge(RectEdge::Left, 10, 50);
    child.setInsetAndSizeFromParentEdge(RectEdge::Top, 20, 30);
    // Insets count from the parent's edge, not from the anchors: the top one gives y = 300 - 20 -
    // 30 = 250. Each call sets one axis, so two calls fix the whole rectangle.
    engine::testing::expectRectNear(placed(child), {10, 250, 50, 30});
    child.setInsetAndSizeFromParentEdge(RectEdge::Right, 5, 40);
    child.setInsetAndSizeFromParentEdge(RectEdge::Bottom, 6, 60);
    // From the right edge, x = 400 - 5 - 40 = 355.
    engine::testing::expectRectNear(placed(child), {355, 6, 40, 60});
}

TEST_F(RectTransformTest, ResizingTheParentMovesAndStretchesTheChildrenAtOnce) {
    RectTransform& stretched = createUiObject("Stretched", &parent);
    stretched.setAnchors({0, 0}, {1, 1});
    stretched.setSizeDelta({-20, -20});
    RectTransform& corner = createUiObject("Corner", &stretched);
    corner.setAnchors({1, 1}, {1, 1});
    corner.setPivot({1, 1});
    corner.setSizeDelta({10, 10});

    // The change has to pass through two levels: the stretched child becomes 180 x 80 at (10, 10),
    // and the corner's pivot follows its upper right to (190, 90).
    parent.setSizeDelta({200, 100});
    engine::testing::expectRectNear(placed(stretched), {10, 10, 180, 80});
    engine::testing::expectRectNear(placed(corner), {180, 80, 10, 10});
}

TEST_F(RectTransformTest, MovesThroughTheTransformBecomeTheAnchoredPosition) {
    RectTransform& child = createUiObject("Child", &parent);
    child.setSizeDelta({10, 10});
    child.setPosition({250, 100, 0});
    // The child keeps its default anchors at the parent's centre, (200, 150), so the anchored
    // position is the distance from there.
    expectNear(child.anchoredPosition(), {50, -50});
    // The next size change keeps it there.
    child.setSizeDelta({20, 20});
    expectNear(child.position(), {250, 100, 0});
    // And resizing the parent keeps the anchored position.
    parent.setSizeDelta({300, 300});
    // The centre of the resized parent is (150, 150), and adding the kept (50, -50) gives (200,
    // 100).
    expectNear(child.position(), {200, 100, 0});
}

TEST_F(RectTransformTest, ReparentingKeepsTheAnchoredPositionOrTheWorldPosition) {
    RectTransform& other = createUiObject("Other");
    other.setAnchors({0, 0}, {0, 0});
    other.setPivot({0, 0});
    other.setSizeDelta({100, 100});
    other.setAnchoredPosition({500, 500});

    RectTransform& child = createUiObject("Child", &parent);
    child.setAnchors({1, 1}, {1, 1});
    child.setAnchoredPosition({-10, -10});
    child.setParent(&other, false);
    expectNear(child.anchoredPosition(), {-10, -10});
    // The anchor is the upper-right corner of the other parent, at (600, 600), and the anchored
    // position is added to it.
    expectNear(child.position(), {590, 590, 0});

    child.setParent(&parent, true);
    expectNear(child.position(), {590, 590, 0});
    // With the world position kept, the anchored position is worked out again from the first
    // parent's corner: 590 - 400 = 190 and 590 - 300 = 290.
    expectNear(child.anchoredPosition(), {190, 290});

    // Reparented through the plain Transform API, the rectangle catches up on refresh().
    static_cast<engine::core::Transform&>(child).setParent(&other, false);
    // Needed before reading: it places the child at the new parent's corner plus the kept anchored
    // position, 600 + 190 and 600 + 290.
    child.refresh();
    expectNear(child.anchoredPosition(), {190, 290});
    expectNear(child.position(), {790, 890, 0});
}

TEST_F(RectTransformTest, WorldCornersFollowRotationAndScale) {
    RectTransform& child = createUiObject("Child", &parent);
    child.setAnchors({0, 0}, {0, 0});
    child.setSizeDelta({20, 10});
    child.setAnchoredPosition({100, 100});
    child.setLocalScale({2, 2, 1});
    child.setLocalEulerAngles({0, 0, 90});
    const auto corners = child.worldCorners();
    // Bottom-left (-10, -5) scaled to (-20, -10), turned a quarter counter-clockwise.
    expectNear(corners[0], {110, 80, 0});
    // The opposite corner (10, 5) becomes (20, 10) when scaled and (-10, 20) when turned, then
    // moves by (100, 100).
    expectNear(corners[2], {90, 120, 0});
}

} // namespace
