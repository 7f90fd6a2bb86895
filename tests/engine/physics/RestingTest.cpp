/*
 * Drops bodies with different collider shapes onto a floor and checks the height they come to rest
 * at, then checks free fall, gravity changes and the centre of mass against values worked out by
 * hand. Each resting case supplies a function that puts colliders on a body and the height
 * expected for its origin. The falling tests use no floor, so only gravity or an applied push
 * moves the bodies. Expected speeds are built from kStep and the number of frames, so they hold
 * only if one frame runs exactly one physics step.
 */
#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

#include <functional>
#include <gtest/gtest.h>

namespace engine::testing {
namespace {

using math::Vector3;
using physics::BoxCollider;
using physics::CapsuleCollider;
using physics::Rigidbody;
using physics::SphereCollider;

struct RestCase {
    const char* name;
    // Builds the body's colliders on `body` (its object is at height 3 above the floor).
    std::function<void(core::SceneObject& body)> build;
    // With the floor's surface at y = 0, this is how far the lowest point of the shape lies below
    // the origin.
    float restingHeight; // of the body object's origin
};

class Resting : public PhysicsFixture, public ::testing::WithParamInterface<RestCase> {};

TEST_P(Resting, BodyFallsOntoTheFloorAndRestsOnItsShape) {
    floor();
    core::SceneObject& object = this->object("body", {0.0f, 3.0f, 0.0f});
    // The body exists before its colliders here, so every case also relies on colliders joining a
    // body that is already there.
    auto& body = object.addComponent<Rigidbody>();
    GetParam().build(object);
    frames(200);
    // The Transform may lag the simulated body by a step. At rest both must agree, so both are
    // held to the same height.
    EXPECT_NEAR(object.transform().position().y, GetParam().restingHeight, 0.02f);
    EXPECT_NEAR(body.position().y, GetParam().restingHeight, 0.02f);
    EXPECT_LT(body.velocity().magnitude(), 0.05f);
}

// Unit box: half its height is 0.5. The capsule has radius 0.2 and its axis along X, so lying down
// it rests on its radius and its length does not count.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Resting,
    ::testing::Values(
        RestCase{"Box", [](core::SceneObject& o) { o.addComponent<BoxCollider>(); }, 0.5f},
        RestCase{"Sphere", [](core::SceneObject& o) { o.addComponent<SphereCollider>(0.25f); },
                 0.25f},
        RestCase{"CapsuleLyingAlongX",
                 [](core::SceneObject& o) { o.addComponent<CapsuleCollider>(0.2f, 1.0f, 0); },
                 0.2f},
        RestCase{"ScaledBox",
                 [](core::SceneObject& o) {
                     // Twice the height gives a box 2 units tall, so its origin rests at 1.
                     o.transform().setLocalScale({1.0f, 2.0f, 1.0f});
                     o.addComponent<BoxCollider>();
                 },
                 1.0f},
        RestCase{"BoxWithCentre",
                 [](core::SceneObject& o) {
                     // The centre is moved up by 0.5 and the half height is 0.5, so the bottom
                     // face is level with the origin, which ends at 0.
                     o.addComponent<BoxCollider>().setCenter({0.0f, 0.5f, 0.0f});
                 },
                 0.0f},
        RestCase{"ColliderOnChild",
                 [](core::SceneObject& o) {
                     auto& child =
                         core::World::current().createSceneObject("child", nullptr, &o.transform());
                     // The box's centre is 1 below the body and its bottom face another 0.5, hence
                     // 1.5.
                     child.transform().setLocalPosition({0.0f, -1.0f, 0.0f});
                     child.addComponent<BoxCollider>();
                 },
                 1.5f},
        RestCase{"TwoSpheresSideBySide",
                 [](core::SceneObject& o) {
                     // The two ends balance each other, so the body stays level and its origin
                     // rests at the radius, 0.3.
                     for (float x : {-1.0f, 1.0f}) {
                         auto& child = core::World::current().createSceneObject("end", nullptr,
                                                                                &o.transform());
                         child.transform().setLocalPosition({x, 0.0f, 0.0f});
                         child.addComponent<SphereCollider>(0.3f);
                     }
                 },
                 0.3f}),
    CaseName{});

class Falling : public PhysicsFixture {};

TEST_F(Falling, EachEngineStepIsExactlyOneStepOfTheFixedLength) {
    auto& body = box("box", {0.0f, 100.0f, 0.0f});
    const int steps = 25;
    frames(steps);
    // Semi-implicit Euler: the velocity is updated before the position on every step.
    const float g = 9.81f;
    float expectedVelocity = -g * kStep * steps;
    // Step n moves the box by g * kStep * kStep * n, and 1 + 2 + ... + 25 = 25 * 26 / 2 = 325.
    // Moving before updating the velocity would sum to 300 instead, which the tolerance would
    // catch.
    float expectedDrop = g * kStep * kStep * steps * (steps + 1) / 2.0f;
    EXPECT_NEAR(body.velocity().y, expectedVelocity, 1e-3f);
    // The simulated pose (its Transform is drawn up to a step behind).
    EXPECT_NEAR(body.position().y, 100.0f - expectedDrop, 1e-3f);
}

TEST_F(Falling, GravityAndUseGravityApplyToBodiesAlreadyInTheWorld) {
    auto& falling = box("falling", {0.0f, 10.0f, 0.0f});
    auto& floating = box("floating", {5.0f, 10.0f, 0.0f});
    floating.setUseGravity(false);
    EXPECT_EQ(physics_.gravity(), (Vector3{0.0f, -9.81f, 0.0f}));
    // No frame has run yet, so none of the old downward pull is left in the velocities checked
    // below.
    physics_.setGravity({2.0f, 0.0f, 0.0f});
    frames(10);
    EXPECT_NEAR(falling.velocity().x, 2.0f * kStep * 10, 1e-4f);
    EXPECT_NEAR(falling.velocity().y, 0.0f, 1e-6f);
    // Compared exactly, since nothing may have been added to this body at all.
    EXPECT_EQ(floating.velocity(), Vector3::zero);
    floating.setUseGravity(true);
    frames(5);
    // Only the 5 frames since gravity was switched on count, not the 10 before.
    EXPECT_NEAR(floating.velocity().x, 2.0f * kStep * 5, 1e-4f);
}

TEST_F(Falling, CentreOfMassIsTheVolumeWeightedCentreOfTheColliders) {
    physics_.setGravity(Vector3::zero);
    auto& object = this->object("body", {0.0f, 5.0f, 0.0f});
    auto& body = object.addComponent<Rigidbody>();
    object.addComponent<BoxCollider>(); // volume 1 at the origin
    auto& heavy = world().createSceneObject("heavy", nullptr, &object.transform());
    heavy.transform().setLocalPosition({3.0f, 0.0f, 0.0f});
    heavy.addComponent<BoxCollider>(Vector3{1.0f, 1.0f, 3.0f}); // volume 3 at x = 3
    // (1 * 0 + 3 * 3) / (1 + 3) = 2.25. The body's position stays at its object's origin all the
    // same.
    EXPECT_NEAR(body.worldCenterOfMass().x, 2.25f, 1e-4f);
    EXPECT_NEAR(body.position().x, 0.0f, 1e-5f);
    // A push through the centre of mass does not turn the body.
    body.addForceAtPosition({0.0f, 10.0f, 0.0f}, body.worldCenterOfMass(),
                            physics::ForceMode::Impulse);
    EXPECT_LT(body.angularVelocity().magnitude(), 1e-4f);
    // An impulse of 10 gives a speed of 10 for a mass of 1, so the mass does not follow the total
    // volume of 4. No frame is needed, as the impulse acts at once.
    EXPECT_NEAR(body.velocity().y, 10.0f, 1e-4f);
}

} // namespace
} // namespace engine::testing
