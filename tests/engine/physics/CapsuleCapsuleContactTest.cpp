#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"

#include <cmath>
#include <gtest/gtest.h>

namespace engine::testing {
namespace {

using math::Vector3;

// Two capsules of radius 0.2 and height 1 (segments 0.6 long), the receiver floating at `at`
// along `direction`, the other static at the origin along x. One step later the receiver's
// begin carries the pair's point.
struct PairCase {
    const char* name;
    Vector3 at;
    int direction;
    Vector3 normal; // towards the receiver
    Vector3 point;  // halfway between the surfaces
    bool checkPoint = true;
};

class CapsuleCapsulePairs : public PhysicsFixture,
                            public ::testing::WithParamInterface<PairCase> {};

TEST_P(CapsuleCapsulePairs, TouchAtTheNearestPointsOfTheirSegments) {
    const PairCase& pair = GetParam();
    core::SceneObject& still = object("still", {0.0f, 0.0f, 0.0f});
    still.addComponent<physics::CapsuleCollider>(0.2f, 1.0f, 0);
    core::SceneObject& moving = object("moving", pair.at);
    moving.addComponent<physics::Rigidbody>().setUseGravity(false);
    moving.addComponent<physics::CapsuleCollider>(0.2f, 1.0f, pair.direction);
    auto& recorder = moving.addComponent<Recorder>();
    frames(1);
    ASSERT_EQ(recorder.begins.size(), 1u);
    const physics::Contact& contact = recorder.begins.front();
    ASSERT_GE(contact.points().size(), 1u);
    const physics::ContactPoint& point = contact.points().front();
    EXPECT_NEAR(point.normal.x, pair.normal.x, 1e-3f);
    EXPECT_NEAR(point.normal.y, pair.normal.y, 1e-3f);
    EXPECT_NEAR(point.normal.z, pair.normal.z, 1e-3f);
    EXPECT_NEAR(point.separation, 0.005f, 1e-3f);
    if (pair.checkPoint) {
        EXPECT_NEAR(point.point.x, pair.point.x, 1e-3f);
        EXPECT_NEAR(point.point.y, pair.point.y, 1e-3f);
        EXPECT_NEAR(point.point.z, pair.point.z, 1e-3f);
    }
}

// Each pose leaves a 0.005 gap (within the 0.01 at which pairs begin touching).
INSTANTIATE_TEST_SUITE_P(
    Poses, CapsuleCapsulePairs,
    ::testing::Values(
        PairCase{"Crossed", {0.1f, 0.405f, 0.05f}, 2, {0, 1, 0}, {0.1f, 0.2025f, 0.0f}},
        PairCase{"EndToEnd", {1.005f, 0.0f, 0.0f}, 0, {1, 0, 0}, {0.5025f, 0.0f, 0.0f}},
        PairCase{"EndOnSide", {0.2f, -0.705f, 0.0f}, 1, {0, -1, 0}, {0.2f, -0.2025f, 0.0f}},
        // Side by side: any point along the overlap.
        PairCase{"Parallel", {0.3f, 0.0f, -0.405f}, 0, {0, 0, -1}, {}, false}),
    CaseName{});

class CapsuleCapsuleContact : public PhysicsFixture {};

TEST_F(CapsuleCapsuleContact, CapsulesFurtherApartThanTheBeginDistanceDoNotTouch) {
    core::SceneObject& still = object("still", {0.0f, 0.0f, 0.0f});
    still.addComponent<physics::CapsuleCollider>(0.2f, 1.0f, 0);
    core::SceneObject& moving = object("moving", {0.0f, 0.42f, 0.0f});
    moving.addComponent<physics::Rigidbody>().setUseGravity(false);
    moving.addComponent<physics::CapsuleCollider>(0.2f, 1.0f, 2);
    auto& recorder = moving.addComponent<Recorder>();
    frames(3);
    EXPECT_TRUE(recorder.begins.empty());
    EXPECT_EQ(physics_.touchingPairCount(), 0);
}

// Segments that cross have no line between their nearest points: the push-out goes across
// both, here along y (either way), by both radii.
TEST_F(CapsuleCapsuleContact, CrossingSegmentsArePushedApartAcrossBoth) {
    core::SceneObject& still = object("still", {0.0f, 0.0f, 0.0f});
    still.addComponent<physics::CapsuleCollider>(0.2f, 1.0f, 0);
    core::SceneObject& moving = object("moving", {0.0f, 0.0f, 0.0f});
    moving.addComponent<physics::Rigidbody>().setUseGravity(false);
    moving.addComponent<physics::CapsuleCollider>(0.2f, 1.0f, 2);
    auto& recorder = moving.addComponent<Recorder>();
    frames(1);
    ASSERT_EQ(recorder.begins.size(), 1u);
    ASSERT_GE(recorder.begins.front().points().size(), 1u);
    const physics::ContactPoint& point = recorder.begins.front().points().front();
    EXPECT_NEAR(std::fabs(point.normal.y), 1.0f, 1e-3f);
    EXPECT_NEAR(point.separation, -0.4f, 1e-3f);
}

} // namespace
} // namespace engine::testing
