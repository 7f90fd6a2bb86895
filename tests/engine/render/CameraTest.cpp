/*
 * Checks how a camera converts between world, viewport and screen space, and how cameras are
 * listed, chosen as main and ordered for drawing. Expected positions are worked out from the view
 * geometry, not read back from the camera. Screen points are in pixels from the bottom-left
 * corner, with the distance along the view direction in z. Override tests set a matrix, check that
 * it replaces the derived one, then reset it and check that the derived one returns. makeCamera()
 * adds an enabled camera to the shared list on every call, which the list tests rely on.
 */
#include "engine/render/Camera.h"

#include "RenderFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace engine::render {
namespace {

using math::Matrix4x4;
using math::Quaternion;
using math::Vector3;

class CameraTest : public testing::RenderFixture {
protected:
    // Angles are in degrees: a y of 90 turns the camera to look along +x, and an x of 90 makes it
    // look straight down.
    Camera& makeCamera(const Vector3& position, const Vector3& euler = {}) {
        core::SceneObject& object = core::SceneObject::create("Camera");
        object.transform().setPosition(position);
        object.transform().setEulerAngles(euler);
        return object.addComponent<Camera>();
    }
};

// Compares each axis on its own, so a failure shows which one is off. A failure is reported at
// these lines and not at the caller, which is why the table tests add a scoped trace.
void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Default screen 720 x 1280, field of view 60: at distance d the half height of the view is
// d * tan(30), the half width that times 720 / 1280.
const float kTan30 = std::tan(30.0f * math::kDeg2Rad);
const float kAspect = 720.0f / 1280.0f;

struct ScreenPointCase {
    const char* what;
    Vector3 cameraPosition;
    Vector3 cameraEuler;
    Vector3 world;
    Vector3 screen;
};

TEST_F(CameraTest, WorldToScreenPointOfKnownPoints) {
    // At distance 10 the half height is 10 * tan(30), about 5.77, and the half width is 5.77 *
    // 0.5625, about 3.25. Points at those offsets must land exactly on the screen edges, y = 1280
    // and x = 720.
    const ScreenPointCase cases[] = {
        {"straight ahead is the centre", {0, 0, 0}, {}, {0, 0, 10}, {360, 640, 10}},
        {"top edge", {0, 0, 0}, {}, {0, 10 * kTan30, 10}, {360, 1280, 10}},
        {"right edge", {0, 0, 0}, {}, {10 * kTan30 * kAspect, 0, 10}, {720, 640, 10}},
        {"bottom-left corner", {0, 0, 0}, {}, {-4 * kTan30 * kAspect, -4 * kTan30, 4}, {0, 0, 4}},
        {"moved camera", {0, 5, -10}, {}, {0, 5, 0}, {360, 640, 10}},
        {"turned right: +x ahead", {0, 0, 0}, {0, 90, 0}, {10, 0, 0}, {360, 640, 10}},
        {"turned right: -z is right",
         {0, 0, 0},
         {0, 90, 0},
         {10, 0, -10 * kTan30 * kAspect},
         {720, 640, 10}},
        {"looking down: -y ahead", {0, 10, 0}, {90, 0, 0}, {0, 0, 0}, {360, 640, 10}},
    };
    for (const ScreenPointCase& c : cases) {
        SCOPED_TRACE(c.what);
        Camera& camera = makeCamera(c.cameraPosition, c.cameraEuler);
        expectNear(camera.worldToScreenPoint(c.world), c.screen);
        // Keeps only one camera enabled at a time, since each row creates another.
        camera.setEnabled(false);
    }
}

TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDepth) {
    Camera& camera = makeCamera({0, 0, 0});
    // Depth is signed, so a caller can tell a point behind the camera by its negative z.
    EXPECT_NEAR(camera.worldToScreenPoint({0, 0, -10}).z, -10.0f, 1e-4f);
}

TEST_F(CameraTest, ScreenAndViewportPointsGoBackToTheSameWorldPoint) {
    Camera& camera = makeCamera({1, 2, -3}, {10, 20, 5});
    const Vector3 points[] = {{0, 0, 5}, {3, -2, 20}, {-1, 4, 2}, {10, 10, 100}};
    for (bool ortho : {false, true}) {
        camera.orthographic = ortho;
        // An off-centre, smaller viewport makes the round trip undo both an offset and a scale,
        // which a full-screen viewport would not show.
        camera.setViewport({0.25f, 0.1f, 0.5f, 0.5f});
        for (const Vector3& p : points) {
            SCOPED_TRACE(ortho ? "orthographic" : "perspective");
            // The depth kept in z is what makes the way back possible, since a pixel alone only
            // fixes a line in the world.
            expectNear(camera.screenToWorldPoint(camera.worldToScreenPoint(p)), p, 2e-3f);
            expectNear(camera.viewportToWorldPoint(camera.worldToViewportPoint(p)), p, 2e-3f);
        }
    }
}

TEST_F(CameraTest, ViewportPlacesTheCentreInItsRectangle) {
    Camera& camera = makeCamera({0, 0, 0});
    // The rectangle is given in fractions of the screen: x runs from 360 to 720 and y from 0 to
    // 640, so its centre is (540, 320).
    camera.setViewport({0.5f, 0.0f, 0.5f, 0.5f});
    expectNear(camera.worldToScreenPoint({0, 0, 10}), {540, 320, 10});
    EXPECT_FLOAT_EQ(camera.pixelRect().width, 360.0f);
}

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlaneAndPointsThroughThePixel) {
    Camera& camera = makeCamera({0, 1, -5});
    const Ray centre = camera.screenPointToRay({360, 640, 0});
    expectNear(centre.origin, {0, 1, -5 + camera.nearClipPlane});
    expectNear(centre.direction, Vector3::forward);
    // The top-right pixel gives a slanted ray, so direction.z is below 1 and the distance along
    // the ray is longer than the depth gained. World z can stand in for view depth only because
    // this camera is not rotated.
    const Ray corner = camera.screenPointToRay({720, 1280, 0});
    // The view depth grows by direction.z per unit along the ray, from the near plane on.
    const Vector3 hit = corner.point((20.0f - camera.nearClipPlane) / corner.direction.z);
    expectNear(camera.worldToScreenPoint(hit), {720, 1280, 20}, 5e-3f);
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeightAtAnyDistance) {
    Camera& camera = makeCamera({0, 0, 0});
    camera.orthographic = true;
    camera.orthographicSize = 4.0f;
    // With a size of 4 the top edge is at y = 4 and the right edge at 4 * 0.5625 = 2.25, whether
    // the point is 1 or 50 units away.
    for (float z : {1.0f, 50.0f}) {
        expectNear(camera.worldToScreenPoint({0, 4, z}), {360, 1280, z});
        expectNear(camera.worldToScreenPoint({4 * kAspect, 0, z}), {720, 640, z});
    }
}

TEST_F(CameraTest, WorldToCameraMatrixIgnoresScaleAndMapsForwardToPositiveZ) {
    Camera& camera = makeCamera({2, 3, 4}, {0, 90, 0});
    // If the scale entered the view matrix, the point 10 units ahead would come out at a depth of
    // 10 / 3.
    camera.transform().setLocalScale({3, 3, 3});
    const Matrix4x4 view = camera.worldToCameraMatrix();
    expectNear(view.multiplyPoint3x4({2, 3, 4}), Vector3::zero);
    expectNear(view.multiplyPoint3x4({12, 3, 4}), {0, 0, 10});
    expectNear(view.multiplyPoint3x4({2, 4, 4}), {0, 1, 0});
}

TEST_F(CameraTest, OverriddenViewIsUsedUntilResetAndNeverMovesTheTransform) {
    Camera& camera = makeCamera({0, 0, -10});
    // Saved before the override, because worldToCameraMatrix() returns the override while one is
    // set.
    const Matrix4x4 derived = camera.worldToCameraMatrix();
    const Vector3 before = camera.worldToScreenPoint({0, 0, 0});

    // A shake: the view shifted one unit to the right.
    camera.setWorldToCameraMatrix(Matrix4x4::translate({-1, 0, 0}) * derived);
    EXPECT_TRUE(camera.hasWorldToCameraOverride());
    // The translation is multiplied on the left, so it acts in camera space. At depth 10 one unit
    // is about 360 / 3.25 = 111 pixels, far more than the one pixel asked for here.
    EXPECT_LT(camera.worldToScreenPoint({0, 0, 0}).x, before.x - 1.0f);
    camera.transform().setPosition({0, 5, -10}); // a move does not replace the override
    EXPECT_TRUE(math::approximatelyEqual(camera.worldToCameraMatrix(),
                                         Matrix4x4::translate({-1, 0, 0}) * derived));
    expectNear(camera.transform().position(), {0, 5, -10});

    // The reset derives the view from where the transform is now, so the move made during the
    // override shows: (0, 5, 0) is dead ahead.
    camera.resetWorldToCameraMatrix();
    EXPECT_FALSE(camera.hasWorldToCameraOverride());
    expectNear(camera.worldToScreenPoint({0, 5, 0}), {360, 640, 10});
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessSet) {
    Camera& camera = makeCamera({0, 0, 0});
    EXPECT_FLOAT_EQ(camera.aspect(), kAspect);
    device::Screen::setSize(1000, 500);
    EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
    // f is 1 / tan(30), about 1.732. The vertical scale is f itself and the horizontal one f /
    // aspect, so a screen twice as wide as high halves only the horizontal scale.
    const float f = 1.0f / kTan30;
    EXPECT_NEAR(camera.projectionMatrix()(0, 0), f / 2.0f, 1e-5f);
    EXPECT_NEAR(camera.projectionMatrix()(1, 1), f, 1e-5f);
    camera.setAspect(1.0f);
    EXPECT_NEAR(camera.projectionMatrix()(0, 0), f, 1e-5f);
    camera.resetAspect();
    EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
}

TEST_F(CameraTest, OverriddenProjectionIsUsedUntilReset) {
    Camera& camera = makeCamera({0, 0, 0});
    camera.setProjectionMatrix(Matrix4x4::orthographic(-1, 1, -1, 1, 0.1f, 100));
    // The override spans -1 to 1 on both axes, which puts (1, 1) in the top-right corner. The z
    // value is still the view depth of 5.
    expectNear(camera.worldToScreenPoint({1, 1, 5}), {720, 1280, 5});
    camera.resetProjectionMatrix();
    expectNear(camera.worldToScreenPoint({0, 0, 5}), {360, 640, 5});
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
    Camera& camera = makeCamera({0, 0, 0});
    EXPECT_TRUE(camera.drawsLayer(0));
    EXPECT_TRUE(camera.drawsLayer(31));
    camera.cullingMask = (1 << 3) | (1 << 8);
    EXPECT_TRUE(camera.drawsLayer(3));
    EXPECT_TRUE(camera.drawsLayer(8));
    EXPECT_FALSE(camera.drawsLayer(0));
    // Layers 0 to 31 each have a bit; 32 has none and must give false, without a shift past the
    // width of the mask.
    EXPECT_FALSE(camera.drawsLayer(32));
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = makeCamera({0, 0, 0});
    Camera& tagged = makeCamera({0, 0, 0});
    tagged.sceneObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(), &tagged);
    // With the tagged camera disabled, the choice falls back to the first enabled one, tagged or
    // not.
    tagged.setEnabled(false);
    EXPECT_EQ(Camera::main(), &first);
    // Deactivating the object takes its camera out just as disabling the camera does, so nothing
    // is left to choose.
    first.sceneObject().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    tagged.setEnabled(true);
    EXPECT_EQ(Camera::main(), &tagged);
    EXPECT_EQ(Camera::all().size(), 1u);
}

TEST_F(CameraTest, DrawOrderIsByDepthThenEnablingOrder) {
    Camera& a = makeCamera({0, 0, 0});
    Camera& b = makeCamera({0, 0, 0});
    Camera& c = makeCamera({0, 0, 0});
    a.depth = 1.0f;
    b.depth = -1.0f;
    c.depth = 1.0f;
    std::vector<Camera*> order;
    Camera::allInDrawOrder(order);
    // b comes first with the lowest depth; a and c tie at 1 and keep the order in which they were
    // enabled.
    EXPECT_EQ(order, (std::vector<Camera*>{&b, &a, &c}));
}

TEST_F(CameraTest, DestroyedCameraLeavesTheList) {
    Camera& camera = makeCamera({0, 0, 0});
    ASSERT_EQ(Camera::all().size(), 1u);
    world().destroy(camera.sceneObject());
    // The list is checked after a frame step, not straight after destroy().
    frames(1);
    EXPECT_TRUE(Camera::all().empty());
}

} // namespace
} // namespace engine::render
