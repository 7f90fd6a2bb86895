/*
 * Checks how pushes, torques, drag, constraints, kinematic moves and teleports show up in a body's
 * velocity and position. A parameterised suite covers the force modes in a table, and a plain
 * fixture holds the cases that need steps of their own. Both switch gravity off in SetUp, so a
 * velocity comes only from what the test did; the falling test turns it back on. One frame is one
 * physics step of 0.02 s, which the expected numbers rely on.
 */
#include "PhysicsFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace engine::testing {
namespace {

using math::Vector3;
using physics::ForceMode;
using physics::Rigidbody;
using physics::RigidbodyConstraints;

// One row of the table: a push on a body of the given mass, and the velocity it should leave.
struct ForceCase {
    const char* name;
    ForceMode mode;
    Vector3 push;
    float mass;
    bool afterStep; // continuous modes act over the next step
    Vector3 expectedVelocity;
};

class Forces : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {
protected:
    void SetUp() override { physics_.setGravity(Vector3::zero); }
};

TEST_P(Forces, ChangeTheVelocityAsTheModeSays) {
    const ForceCase& c = GetParam();
    auto& body = box("box", {0.0f, 0.0f, 0.0f});
    body.setMass(c.mass);
    body.addForce(c.push, c.mode);
    if (c.afterStep) {
        // A continuous push is only gathered until the step, so the velocity is still exactly zero
        // here.
        EXPECT_EQ(body.velocity(), Vector3::zero);
        frames(1);
    }
    EXPECT_NEAR(Vector3::distance(body.velocity(), c.expectedVelocity), 0.0f, 1e-4f);
    frames(1); // nothing lingers into later steps
    // A force that was not cleared after its step would show here: the Force case would read 0.2
    // instead of 0.1.
    EXPECT_NEAR(Vector3::distance(body.velocity(), c.expectedVelocity), 0.0f, 1e-4f);
}

// Impulse divides by the mass: 4 / 2 = 2. VelocityChange ignores it, so 3 stays 3 at mass 5. Force
// divides by the mass and acts for one step: 10 / 2 * 0.02 = 0.1. Acceleration leaves the mass
// out: 10 * 0.02 = 0.2.
INSTANTIATE_TEST_SUITE_P(
    Modes, Forces,
    ::testing::Values(
        ForceCase{
            "Impulse", ForceMode::Impulse, {4.0f, 0.0f, -2.0f}, 2.0f, false, {2.0f, 0.0f, -1.0f}},
        ForceCase{"VelocityChange",
                  ForceMode::VelocityChange,
                  {3.0f, 1.0f, 0.0f},
                  5.0f,
                  false,
                  {3.0f, 1.0f, 0.0f}},
        ForceCase{"Force", ForceMode::Force, {10.0f, 0.0f, 0.0f}, 2.0f, true, {0.1f, 0.0f, 0.0f}},
        ForceCase{"Acceleration",
                  ForceMode::Acceleration,
                  {0.0f, 10.0f, 0.0f},
                  2.0f,
                  true,
                  {0.0f, 0.2f, 0.0f}}),
    CaseName{});

// Not parameterised, so that TEST_F can use it.
class BodyMotion : public PhysicsFixture {
protected:
    void SetUp() override { physics_.setGravity(Vector3::zero); }
};

TEST_F(BodyMotion, TorqueModesUseTheInertiaOfTheShape) {
    auto& body = box("box", {0.0f, 0.0f, 0.0f}); // unit cube, mass 1: inertia 1/6
    // Drag would take a share of the spin during the step below and spoil the last expected value.
    body.setAngularDrag(0.0f);
    // The impulse is divided by the inertia: 1 / (1/6) = 6. The VelocityChange after it ignores
    // the inertia, so -6 cancels the spin exactly.
    body.addTorque({0.0f, 0.0f, 1.0f}, ForceMode::Impulse);
    EXPECT_NEAR(body.angularVelocity().z, 6.0f, 1e-3f);
    body.addTorque({0.0f, 0.0f, -6.0f}, ForceMode::VelocityChange);
    EXPECT_NEAR(body.angularVelocity().magnitude(), 0.0f, 1e-4f);
    // Acceleration also ignores the inertia but needs a step to act: 2 * 0.02 = 0.04.
    body.addTorque({2.0f, 0.0f, 0.0f}, ForceMode::Acceleration);
    frames(1);
    EXPECT_NEAR(body.angularVelocity().x, 2.0f * kStep, 1e-4f);
}

TEST_F(BodyMotion, FrozenAxesIgnorePushes) {
    auto& body = box("box", {0.0f, 0.0f, 0.0f});
    body.setConstraints(RigidbodyConstraints::FreezePositionX |
                        RigidbodyConstraints::FreezeRotation);
    body.addForce({5.0f, 5.0f, 0.0f}, ForceMode::VelocityChange);
    body.addTorque({1.0f, 1.0f, 1.0f}, ForceMode::VelocityChange);
    // Applied off centre, this would also spin a free body. With rotation frozen only the linear
    // part is left: 3 / 1 = 3 along z.
    body.addForceAtPosition({0.0f, 0.0f, 3.0f}, {0.5f, 0.5f, 0.0f}, ForceMode::Impulse);
    frames(5);
    EXPECT_EQ(body.velocity().x, 0.0f);
    EXPECT_NEAR(body.velocity().y, 5.0f, 1e-4f);
    EXPECT_NEAR(body.velocity().z, 3.0f, 1e-4f);
    EXPECT_EQ(body.angularVelocity(), Vector3::zero);
    EXPECT_EQ(body.transform().position().x, 0.0f);
}

TEST_F(BodyMotion, DragDecaysVelocityExponentially) {
    auto& body = box("box", {0.0f, 0.0f, 0.0f});
    body.setDrag(1.0f);
    body.setVelocity({10.0f, 0.0f, 0.0f});
    frames(50); // one second
    // After 50 steps of 0.02 s the speed should be 10 / e, about 3.68. Multiplying by 1 - 0.02 in
    // each step would give 3.64, which the tolerance also accepts.
    EXPECT_NEAR(body.velocity().x, 10.0f * std::exp(-1.0f), 0.05f);
}

TEST_F(BodyMotion, KinematicBodiesIgnoreForcesAndGetVelocityFromTheirMoves) {
    auto& body = box("box", {0.0f, 0.0f, 0.0f});
    body.setKinematic(true);
    // Neither the impulse nor the velocity set next may leave a trace on a kinematic body.
    body.addForce({100.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    body.setVelocity({3.0f, 0.0f, 0.0f});
    frames(1);
    EXPECT_EQ(body.velocity(), Vector3::zero);
    body.transform().translate({0.0f, 0.1f, 0.0f});
    frames(1);
    // The speed is the move divided by the step: 0.1 / 0.02 = 5.
    EXPECT_NEAR(body.velocity().y, 0.1f / kStep, 1e-3f);
    // Turning dynamic starts from rest at the current pose, unless told otherwise.
    body.setKinematic(false);
    EXPECT_EQ(body.velocity(), Vector3::zero);
    EXPECT_NEAR(body.position().y, 0.1f, 1e-5f);
    body.setVelocity({1.0f, 0.0f, 0.0f});
    frames(1);
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-4f);
}

TEST_F(BodyMotion, VelocitySetOutsideTheSimulationAppliesOnEntry) {
    core::SceneObject& object = this->object("late", {0.0f, 0.0f, 0.0f});
    // Deactivated before the body is added, so the velocity is set while the body is not yet
    // simulated and has to be kept until it enters.
    object.setActive(false);
    auto& body = object.addComponent<Rigidbody>();
    body.setVelocity({0.0f, 0.0f, 2.0f});
    EXPECT_EQ(body.velocity(), (Vector3{0.0f, 0.0f, 2.0f}));
    object.setActive(true);
    frames(10);
    // The simulated pose (its Transform is drawn up to a step behind).
    EXPECT_NEAR(body.position().z, 2.0f * kStep * 10, 1e-4f);
}

TEST_F(BodyMotion, TeleportingADynamicBodyKeepsItsVelocity) {
    auto& body = box("box", {0.0f, 0.0f, 0.0f});
    body.setVelocity({1.0f, 0.0f, 0.0f});
    frames(1);
    body.transform().setPosition({10.0f, 10.0f, 10.0f});
    frames(1);
    // The step after the teleport starts from the new place and adds one step of motion: 10 + 1 *
    // 0.02.
    EXPECT_NEAR(body.position().x, 10.0f + kStep, 1e-4f);
    EXPECT_NEAR(body.position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-4f);
}

TEST_F(BodyMotion, ClampingTheVerticalSpeedEachStepLimitsTheFall) {
    // What a component limiting a fall does in its physics step.
    class Limiter : public core::Component {
    protected:
        void onPhysicsStep() override {
            auto* body = getComponent<Rigidbody>();
            Vector3 v = body->velocity();
            v.y = std::clamp(v.y, -3.0f, 3.0f);
            body->setVelocity(v);
        }
    };
    physics_.setGravity({0.0f, -9.81f, 0.0f});
    auto& body = box("box", {0.0f, 100.0f, 0.0f});
    body.sceneObject().addComponent<Limiter>();
    frames(100);
    // The limiter clamps before the step adds its gravity, so the speed read afterwards can reach
    // 3 + 9.81 * 0.02, about 3.2.
    EXPECT_GE(body.velocity().y, -3.0f - 9.81f * kStep - 1e-4f);
    // 100 steps are 2 s, so a fall at 3 units a second ends near 94. The tolerance covers the
    // short run-up to that speed and the gravity added in each step.
    EXPECT_NEAR(body.transform().position().y, 100.0f - 2.0f * 3.0f, 0.5f);
}

} // namespace
} // namespace engine::testing
