/*
 * Checks how colliders join, leave and change hands in the physics simulation while a scene runs.
 * The tests first look at the collider and body counts or the attached body, and several then run
 * frames to see that a falling box comes to rest where the surviving colliders say it must.
 * Disabling or enabling a component shows in the counts straight away, while a destroyed body and
 * a new parent are checked after one frame. The floor's top is at y = 0 and a box is 1 high, so a
 * box at rest on it has its centre at 0.5.
 */
#include "PhysicsFixture.h"
#include "engine/physics/SphereCollider.h"

#include <functional>
#include <gtest/gtest.h>

namespace engine::testing {
namespace {

using math::Vector3;
using physics::BoxCollider;
using physics::Rigidbody;

// One way to take the floor out of the simulation and its exact inverse. Both work on the same
// slab, so restore may count on remove having run before it.
struct FloorGoneCase {
    const char* name;
    std::function<void(core::SceneObject& floor)> remove;
    std::function<void(core::SceneObject& floor)> restore;
};

class FloorGoes : public PhysicsFixture, public ::testing::WithParamInterface<FloorGoneCase> {};

TEST_P(FloorGoes, AtOnceAndTheRestingBodyFallsInTheNextStep) {
    core::SceneObject& slab = floor();
    auto& body = box("box", {0.0f, 0.6f, 0.0f});
    auto& log = body.sceneObject().addComponent<Recorder>();
    frames(300); // long enough to fall asleep on the floor
    ASSERT_TRUE(body.isSleeping());
    ASSERT_EQ(physics_.colliderCount(), 2);

    GetParam().remove(slab);
    // Checked before another frame runs: the count drops and the resting pair ends inside the call
    // itself, even though the body is asleep.
    EXPECT_EQ(physics_.colliderCount(), 1);
    EXPECT_EQ(log.log, (std::vector<std::string>{"begin floor", "end floor"}));
    frames(1);
    // The sleeping body must have been woken. A step is 0.02 s, so one step of gravity gives about
    // -0.2, past the -0.1 limit; a body still asleep would stay at 0.
    EXPECT_LT(body.velocity().y, -0.1f);

    GetParam().restore(slab);
    EXPECT_EQ(physics_.colliderCount(), 2);
    // In that one step the box sank by only a few millimetres, so the returning floor can push it
    // back up to its resting height.
    frames(100);
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FloorGoes,
    ::testing::Values(FloorGoneCase{"ColliderDisabled",
                                    [](core::SceneObject& f) {
                                        f.getComponent<BoxCollider>()->setEnabled(false);
                                    },
                                    [](core::SceneObject& f) {
                                        f.getComponent<BoxCollider>()->setEnabled(true);
                                    }},
                      FloorGoneCase{"ObjectDeactivated",
                                    [](core::SceneObject& f) { f.setActive(false); },
                                    [](core::SceneObject& f) {
                                        f.setActive(true);
                                    }}),
    CaseName{});

class ColliderLifecycle : public PhysicsFixture {};

TEST_F(ColliderLifecycle, ADisabledBodyTakesItsCollidersAlongAndBringsThemBack) {
    floor();
    auto& body = box("box", {0.0f, 3.0f, 0.0f});
    frames(10);
    EXPECT_EQ(physics_.bodyCount(), 1);
    EXPECT_EQ(physics_.colliderCount(), 2);
    // Taken while the box is falling. The later comparison is exact, since nothing may move a box
    // whose body is disabled.
    float height = body.transform().position().y;
    body.setEnabled(false);
    EXPECT_EQ(physics_.bodyCount(), 0);
    EXPECT_EQ(physics_.colliderCount(), 1); // the box waits for its body
    EXPECT_EQ(body.sceneObject().getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    frames(10);
    EXPECT_EQ(body.transform().position().y, height);
    body.setEnabled(true);
    EXPECT_EQ(physics_.colliderCount(), 2);
    EXPECT_EQ(body.sceneObject().getComponent<BoxCollider>()->attachedRigidbody(), &body);
    // The speed gained in the first ten frames is dropped, so the box starts falling again from
    // rest.
    EXPECT_EQ(body.velocity(), Vector3::zero);
    frames(100);
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.02f);
}

TEST_F(ColliderLifecycle, CollidersOfADestroyedBodyBecomeStatic) {
    auto& body = box("box", {0.0f, 0.0f, 0.0f});
    // Fetched while the body still exists, as the way to the collider leads through it. Only the
    // body is destroyed, so this reference stays good and the body's does not.
    auto& collider = *body.sceneObject().getComponent<BoxCollider>();
    world().destroy(body);
    frames(1);
    EXPECT_EQ(physics_.bodyCount(), 0);
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);
    EXPECT_TRUE(collider.isInSimulation());
    auto& falling = box("falling", {0.0f, 2.0f, 0.0f});
    frames(100);
    // The old box is centred at the origin with its top at 0.5, so the falling one rests at 0.5 +
    // 0.5 = 1.
    EXPECT_NEAR(falling.transform().position().y, 1.0f, 0.02f); // lands on the old body
}

TEST_F(ColliderLifecycle, ABodyAddedLaterClaimsTheCollidersBelowIt) {
    core::SceneObject& root = object("root", {0.0f, 3.0f, 0.0f});
    auto& part = world().createSceneObject("part", nullptr, &root.transform());
    auto& collider = part.addComponent<physics::SphereCollider>();
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);
    auto& body = root.addComponent<Rigidbody>();
    EXPECT_EQ(collider.attachedRigidbody(), &body);
    // A nearer body takes it over.
    auto& nearer = part.addComponent<Rigidbody>();
    // The closest body on the way up from the collider wins, its own object's included. The
    // collider is handed over rather than added twice, so the count stays at 1.
    EXPECT_EQ(collider.attachedRigidbody(), &nearer);
    EXPECT_EQ(physics_.colliderCount(), 1);
    world().destroy(nearer);
    frames(1);
    // With the nearer body gone, the collider goes back to the next one up instead of becoming
    // static.
    EXPECT_EQ(collider.attachedRigidbody(), &body);
}

TEST_F(ColliderLifecycle, ReparentingMovesAColliderToTheNewBody) {
    auto& first = box("first", {0.0f, 10.0f, 0.0f});
    auto& second = box("second", {5.0f, 10.0f, 0.0f});
    core::SceneObject& part = object("part", {0.0f, 11.0f, 0.0f}, &first.transform());
    auto& collider = part.addComponent<physics::SphereCollider>(0.2f);
    EXPECT_EQ(collider.attachedRigidbody(), &first);
    part.transform().setParent(&second.transform());
    frames(1);
    EXPECT_EQ(collider.attachedRigidbody(), &second);
}

TEST_F(ColliderLifecycle, ResizingAStaticColliderAppliesAtOnce) {
    auto& slab = floor();
    auto& body = box("box", {0.0f, 2.0f, 0.0f});
    frames(100);
    ASSERT_NEAR(body.transform().position().y, 0.5f, 0.02f);
    // The slab's centre stays at y = -0.5, so a height of 3 reaches from -2 to 1. The box is now
    // inside it and has to be pushed up by 1 to rest at 1.5.
    slab.getComponent<BoxCollider>()->setSize({20.0f, 3.0f, 20.0f}); // top now at y = 1
    frames(60);
    EXPECT_NEAR(body.transform().position().y, 1.5f, 0.05f);
}

} // namespace
} // namespace engine::testing
