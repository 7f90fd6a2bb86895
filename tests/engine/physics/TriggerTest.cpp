/*
 * Tests when overlaps with trigger colliders begin and end, using Recorder components that log
 * each event with the other object's name. Movers driven by gravity or by their transform pass
 * through a gate, and the remaining tests cover static pairs, two triggers, a trigger turned solid
 * and a visitor that leaves in different ways. Most checks compare the whole log, so a missing,
 * repeated or misordered event fails them. Exits caused by a direct change are expected at once,
 * others only after frames have run.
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
using physics::SphereCollider;

// A trigger volume 2 x 2 x 2 around (0, 5, 0) and something that passes through it.
struct PassCase {
    const char* name;
    // Makes the passing object (named "mover") and returns a function that moves it one frame.
    std::function<std::function<void()>(core::SceneObject& mover)> setUp;
};

class TriggerPass : public PhysicsFixture, public ::testing::WithParamInterface<PassCase> {};

TEST_P(TriggerPass, EnterAndExitOnceEachOnBothSides) {
    core::SceneObject& gate = object("gate", {0.0f, 5.0f, 0.0f});
    gate.addComponent<BoxCollider>(Vector3{2.0f, 2.0f, 2.0f}).setTrigger(true);
    auto& gateLog = gate.addComponent<Recorder>();
    core::SceneObject& mover = object("mover", {0.0f, 9.0f, 0.0f});
    auto& moverLog = mover.addComponent<Recorder>();
    // The case adds its colliders after both Recorders are in place, so no early event can be
    // missed.
    std::function<void()> move = GetParam().setUp(mover);
    bool inside = false;
    int framesInside = 0;
    for (int frame = 0; frame < 150; ++frame) {
        move();
        frames(1);
        // An enter without its exit yet means the mover is inside as far as the events tell.
        inside = gateLog.count("enter mover") > gateLog.count("exit mover");
        framesInside += inside ? 1 : 0;
    }
    EXPECT_EQ(gateLog.log, (std::vector<std::string>{"enter mover", "exit mover"}));
    EXPECT_EQ(moverLog.log, (std::vector<std::string>{"enter gate", "exit gate"}));
    // Rules out an enter and exit reported together in a single frame.
    EXPECT_GT(framesInside, 1);
    EXPECT_LT(mover.transform().position().y, 3.0f); // passed right through
}

INSTANTIATE_TEST_SUITE_P(
    Movers, TriggerPass,
    ::testing::Values(PassCase{"FallingBody",
                               [](core::SceneObject& mover) {
                                   mover.addComponent<Rigidbody>();
                                   mover.addComponent<SphereCollider>(0.3f);
                                   // Gravity does the moving. The test still calls the function on
                                   // each frame, and an empty std::function would throw, so a
                                   // lambda that does nothing is returned.
                                   return std::function<void()>([] {});
                               }},
                      PassCase{"KinematicBodyMovedByItsTransform",
                               [](core::SceneObject& mover) {
                                   mover.addComponent<Rigidbody>().setKinematic(true);
                                   mover.addComponent<SphereCollider>(0.3f);
                                   // The closure keeps a reference to the mover, so the object
                                   // must outlive the loop that calls it. At 0.1 per frame, 150
                                   // frames carry it from y = 9 to -6, well past the gate's lower
                                   // face at 4.
                                   return std::function<void()>([&mover] {
                                       mover.transform().translate({0.0f, -0.1f, 0.0f});
                                   });
                               }},
                      PassCase{"StaticColliderMovedByItsTransform",
                               [](core::SceneObject& mover) {
                                   // There is no Rigidbody on either side here, so a pair of
                                   // static objects must still be tested when one is a trigger.
                                   mover.addComponent<BoxCollider>(Vector3{0.5f, 0.5f, 0.5f});
                                   return std::function<void()>([&mover] {
                                       mover.transform().translate({0.0f, -0.1f, 0.0f});
                                   });
                               }}),
    CaseName{});

class Triggers : public PhysicsFixture {};

TEST_F(Triggers, AMovingStaticTriggerMeetsStaticColliders) {
    // A box sweeping over a row of static steps, like a follower removing rungs.
    for (int i = 0; i < 5; ++i) {
        object("step" + std::to_string(i), {0.0f, static_cast<float>(i), 0.0f})
            .addComponent<BoxCollider>(Vector3{1.0f, 0.1f, 0.3f});
    }
    core::SceneObject& sweeper = object("sweeper", {0.0f, 6.0f, 0.0f});
    sweeper.addComponent<BoxCollider>(Vector3{2.0f, 0.5f, 2.0f}).setTrigger(true);
    auto& log = sweeper.addComponent<Recorder>();
    for (int frame = 0; frame < 80; ++frame) {
        // Eighty moves of 0.1 take the sweeper from 6 to -2. It overlaps a step while their
        // centres are within 0.25 + 0.05 = 0.3, so it touches one step at a time and has left the
        // last one by the end.
        sweeper.transform().translate({0.0f, -0.1f, 0.0f});
        frames(1);
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(log.count("enter step" + std::to_string(i)), 1) << i;
        EXPECT_EQ(log.count("exit step" + std::to_string(i)), 1) << i;
    }
}

TEST_F(Triggers, ATriggerBodyFallsThroughAFloorAndReportsIt) {
    auto& slab = floor();
    auto& floorLog = slab.addComponent<Recorder>();
    core::SceneObject& ghost = object("ghost", {0.0f, 2.0f, 0.0f});
    ghost.addComponent<Rigidbody>();
    // Being a trigger takes away the body's support, but gravity still acts on it.
    ghost.addComponent<BoxCollider>().setTrigger(true);
    frames(60);
    EXPECT_LT(ghost.transform().position().y, -3.0f);
    // The solid floor gets the events too, although the trigger is on the other object.
    EXPECT_EQ(floorLog.log, (std::vector<std::string>{"enter ghost", "exit ghost"}));
}

TEST_F(Triggers, TriggersIgnoreEachOther) {
    core::SceneObject& a = object("a", {0.0f, 0.0f, 0.0f});
    a.addComponent<BoxCollider>().setTrigger(true);
    auto& log = a.addComponent<Recorder>();
    core::SceneObject& b = object("b", {0.0f, 0.2f, 0.0f});
    // Without gravity the two boxes stay overlapped throughout, so an empty log cannot be due to b
    // falling away.
    b.addComponent<Rigidbody>().setUseGravity(false);
    b.addComponent<BoxCollider>().setTrigger(true);
    frames(5);
    EXPECT_TRUE(log.log.empty());
}

TEST_F(Triggers, TurningATriggerSolidEndsTheOverlapAndStartsAContact) {
    core::SceneObject& zone = object("zone", {0.0f, 0.0f, 0.0f});
    auto& collider = zone.addComponent<BoxCollider>(Vector3{4.0f, 1.0f, 4.0f});
    collider.setTrigger(true);
    auto& log = zone.addComponent<Recorder>();
    // The zone's top is at 0.5 and the box's bottom at 0.4, so they overlap by 0.1 from the start.
    auto& body = box("box", {0.0f, 0.9f, 0.0f});
    body.setUseGravity(false);
    frames(2);
    ASSERT_EQ(log.log, (std::vector<std::string>{"enter box"}));
    // The exit is due inside this call, before any step; the contact can only begin once the
    // simulation runs again.
    collider.setTrigger(false);
    EXPECT_EQ(log.log, (std::vector<std::string>{"enter box", "exit box"}));
    frames(2);
    EXPECT_EQ(log.log, (std::vector<std::string>{"enter box", "exit box", "begin box"}));
}

// The other side of an overlap leaves the simulation.
struct LeaveCase {
    const char* name;
    // Takes the visitor out of the overlap, by a change to its collider, its object or its
    // position.
    std::function<void(core::SceneObject& visitor)> leave;
    // Frames run before the exit is expected: destruction completes at the end of a frame, and
    // an overlap that stops ends after two steps without it.
    int framesUntilExit;
};

class TriggerOtherSideLeaves : public PhysicsFixture,
                               public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(TriggerOtherSideLeaves, TheTriggerGetsAnExit) {
    core::SceneObject& zone = object("zone", {0.0f, 0.0f, 0.0f});
    zone.addComponent<BoxCollider>(Vector3{4.0f, 4.0f, 4.0f}).setTrigger(true);
    auto& log = zone.addComponent<Recorder>();
    core::SceneObject& visitor = object("visitor", {0.0f, 0.0f, 0.0f});
    visitor.addComponent<Rigidbody>().setUseGravity(false);
    visitor.addComponent<SphereCollider>(0.5f);
    // The overlap has to be established first, or there would be no exit to wait for.
    frames(2);
    ASSERT_EQ(log.log, (std::vector<std::string>{"enter visitor"}));
    GetParam().leave(visitor);
    // Zero for the cases that disable or deactivate, whose exit must already be logged when the
    // call returns.
    frames(GetParam().framesUntilExit);
    EXPECT_EQ(log.log, (std::vector<std::string>{"enter visitor", "exit visitor"}));
    frames(3);
    // More frames may not add a second exit or a new enter.
    EXPECT_EQ(log.log.size(), 2u);
    // The pair itself must be gone as well, not just reported as ended.
    EXPECT_EQ(physics_.touchingPairCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerOtherSideLeaves,
    ::testing::Values(
        LeaveCase{"ColliderDisabled",
                  [](core::SceneObject& v) { v.getComponent<SphereCollider>()->setEnabled(false); },
                  0},
        LeaveCase{"ObjectDeactivated", [](core::SceneObject& v) { v.setActive(false); }, 0},
        LeaveCase{"ObjectDestroyed",
                  [](core::SceneObject& v) { core::World::current().destroy(v); }, 1},
        LeaveCase{"ColliderDestroyed",
                  [](core::SceneObject& v) {
                      // Destroys only the collider; the visitor and its Rigidbody live on without
                      // a shape.
                      core::World::current().destroy(*v.getComponent<SphereCollider>());
                  },
                  1},
        LeaveCase{"MovedAway",
                  [](core::SceneObject& v) {
                      // Far outside the zone, which reaches 2 from the origin. Nothing is removed
                      // here, so the exit depends on steps that no longer find the overlap.
                      v.transform().setPosition({10.0f, 0.0f, 0.0f});
                  },
                  2}),
    CaseName{});

} // namespace
} // namespace engine::testing
