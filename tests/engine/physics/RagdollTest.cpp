/*
 * Tests joints between bodies, first on a two-limb ragdoll and then one behaviour at a time. The
 * ragdoll tests run once for each joint type and switch the limbs between kinematic, where
 * transforms drive the bodies, and dynamic, where the simulation drives them and only the joint
 * holds the hip together. The single tests cover hinge limits against the world, joints that lose
 * or lack a body, and a centre of mass that moves under a joint. Connection state is often read
 * without running a frame, so such changes must take effect at once.
 */
#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace engine::testing {
namespace {

using math::Vector3;
using physics::CapsuleCollider;
using physics::Joint;
using physics::Rigidbody;

struct JointCase {
    const char* name;
    // Adds the joint to the limb and sets its axis and limits; SetUp connects it to the torso
    // afterwards.
    std::function<Joint&(core::SceneObject& limb)> add;
};

// A torso with a leg hanging from its hip, both kinematic: the leg is a child of the torso and
// its origin is the hip, where the joint sits.
class Ragdoll : public PhysicsFixture, public ::testing::WithParamInterface<JointCase> {
protected:
    void SetUp() override {
        core::SceneObject& torsoObject = object("torso", {0.0f, 5.0f, 0.0f});
        torso = &torsoObject.addComponent<Rigidbody>();
        torso->setKinematic(true);
        torsoObject.addComponent<CapsuleCollider>(0.3f, 1.2f);
        // The position is in world space even with a parent: 4.4 is 0.6 below the torso's origin,
        // which is the local hip offset used in hipGap().
        core::SceneObject& legObject = object("leg", {0.0f, 4.4f, 0.0f}, &torsoObject.transform());
        leg = &legObject.addComponent<Rigidbody>();
        leg->setKinematic(true);
        // Centred 0.4 below the origin, half of its 0.8 height, so the limb hangs from the hip
        // instead of straddling it.
        legObject.addComponent<CapsuleCollider>(0.15f, 0.8f).setCenter({0.0f, -0.4f, 0.0f});
        joint = &GetParam().add(legObject);
        joint->setConnectedBody(torso);
    }

    // No step runs between the two calls, so the simulation never sees one limb dynamic and the
    // other kinematic.
    void setKinematic(bool kinematic) {
        torso->setKinematic(kinematic);
        leg->setKinematic(kinematic);
    }
    // Where the joint sits as seen from each body.
    float hipGap() const {
        // The same hip point reached through the torso. For kinematic limbs the parent transform
        // keeps the gap at zero; for dynamic ones it shows how far the joint has been pulled
        // apart.
        Vector3 onTorso = torso->transform().transformPoint({0.0f, -0.6f, 0.0f});
        return Vector3::distance(onTorso, leg->transform().position());
    }

    Rigidbody* torso = nullptr;
    Rigidbody* leg = nullptr;
    Joint* joint = nullptr;
};

TEST_P(Ragdoll, KinematicLimbsFollowTheirTransforms) {
    frames(1);
    EXPECT_TRUE(joint->isConnected());
    // Only the torso is moved, and the leg follows as its child. A quarter turn about z takes the
    // hip offset (0, -0.6, 0) to (0.6, 0, 0), hence x = 2.6 for the leg.
    torso->transform().setPosition({2.0f, 6.0f, 0.0f});
    torso->transform().setEulerAngles({0.0f, 0.0f, 90.0f});
    frames(20);
    EXPECT_NEAR(Vector3::distance(torso->position(), {2.0f, 6.0f, 0.0f}), 0.0f, 1e-4f);
    // Turned a quarter about z, the hip lies to the side of the torso.
    EXPECT_NEAR(Vector3::distance(leg->position(), {2.6f, 6.0f, 0.0f}), 0.0f, 1e-4f);
    EXPECT_NEAR(hipGap(), 0.0f, 1e-4f);
}

TEST_P(Ragdoll, SwitchedToDynamicItFallsInOnePiece) {
    floor();
    // Moved while still kinematic, to show that the velocity implied by this move is not carried
    // into the fall.
    torso->transform().translate({0.0f, 0.5f, 0.0f});
    frames(3);
    setKinematic(false);
    EXPECT_EQ(torso->velocity(), Vector3::zero);
    EXPECT_EQ(leg->velocity(), Vector3::zero);
    EXPECT_NEAR(torso->position().y, 5.5f, 1e-4f); // the pose is kept
    // Twists the leg against the torso, so the joint has a real load to resist while both fall.
    leg->addTorque({0.0f, 0.0f, 2.0f}, physics::ForceMode::VelocityChange);
    frames(30);
    EXPECT_LT(torso->position().y, 4.5f);
    EXPECT_LT(hipGap(), 0.05f);
    frames(200);
    EXPECT_LT(torso->position().y, 1.0f);
    EXPECT_LT(hipGap(), 0.05f);
}

TEST_P(Ragdoll, SwitchedBackToKinematicItStopsAndFollowsAgain) {
    setKinematic(false);
    frames(20);
    setKinematic(true);
    EXPECT_EQ(torso->velocity(), Vector3::zero);
    // Compared exactly below: a stopped kinematic body may not drift at all, not even by one step
    // of gravity.
    Vector3 stopped = torso->position();
    frames(10);
    EXPECT_EQ(torso->position(), stopped);
    torso->transform().setPositionAndRotation({0.0f, 5.0f, 0.0f}, math::Quaternion::identity);
    // The fall left the leg with a local pose of its own, so moving the torso alone would not
    // restore the hip.
    leg->transform().setLocalPosition({0.0f, -0.6f, 0.0f});
    leg->transform().setLocalRotation(math::Quaternion::identity);
    frames(1);
    EXPECT_NEAR(Vector3::distance(torso->position(), {0.0f, 5.0f, 0.0f}), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Joints, Ragdoll,
    ::testing::Values(JointCase{"ConeTwist",
                                [](core::SceneObject& limb) -> Joint& {
                                    // The explicit Joint& return type matters: without it the
                                    // lambda would deduce a value and return a copy of the joint.
                                    auto& j = limb.addComponent<physics::ConeTwistJoint>();
                                    j.setAxis({0.0f, -1.0f, 0.0f});
                                    j.setLimits(60.0f, 60.0f, 20.0f);
                                    return j;
                                }},
                      JointCase{"Hinge",
                                [](core::SceneObject& limb) -> Joint& {
                                    auto& j = limb.addComponent<physics::HingeJoint>();
                                    j.setAxis({0.0f, 0.0f, 1.0f});
                                    return j;
                                }}),
    CaseName{});

class Joints : public PhysicsFixture {};

// No connected body is set, so the hinge holds the arm to a fixed point in the world and must
// still count as connected.
TEST_F(Joints, AHingeToTheWorldKeepsItsAnchorAndItsLimits) {
    // An arm sticking out along x from a hinge about z: gravity swings it down.
    core::SceneObject& arm = object("arm", {0.0f, 5.0f, 0.0f});
    arm.addComponent<Rigidbody>();
    arm.addComponent<CapsuleCollider>(0.1f, 2.0f, 0).setCenter({1.0f, 0.0f, 0.0f});
    auto& hinge = arm.addComponent<physics::HingeJoint>();
    hinge.setAxis({0.0f, 0.0f, 1.0f});
    hinge.setUseLimits(true);
    hinge.setLimits(-30.0f, 30.0f);
    float lowest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        frames(1);
        Vector3 tip = arm.transform().transformPoint({2.0f, 0.0f, 0.0f});
        // Angle of the arm's far end about the hinge, in degrees: 0 when level, negative below. At
        // the limit the tip is near (1.73, 4), and atan2(-1, 1.73) gives -30.
        lowest = std::min(lowest, std::atan2(tip.y - 5.0f, tip.x) * 180.0f / 3.14159265f);
        // The joint gives a little when the limit stops the swing.
        ASSERT_LT(Vector3::distance(arm.transform().position(), {0.0f, 5.0f, 0.0f}), 0.05f);
    }
    // The two bounds prove different things: the limit stopped the swing, and the arm really fell
    // far enough to reach it.
    EXPECT_GT(lowest, -34.0f);
    EXPECT_LT(lowest, -27.0f);
    EXPECT_TRUE(hinge.isConnected());
}

TEST_F(Joints, DestroyingEitherBodyDisconnectsForGood) {
    auto& a = box("a", {0.0f, 5.0f, 0.0f});
    auto& b = box("b", {1.0f, 5.0f, 0.0f});
    auto& joint = b.sceneObject().addComponent<physics::ConeTwistJoint>();
    // Half a unit to the left of b is x = 0.5, midway between the two boxes.
    joint.setAnchor({-0.5f, 0.0f, 0.0f});
    joint.setConnectedBody(&a);
    EXPECT_EQ(physics_.connectedJointCount(), 1);
    // Deactivation only suspends the joint. The count drops and returns with no frame in between.
    a.sceneObject().setActive(false);
    EXPECT_EQ(physics_.connectedJointCount(), 0);
    a.sceneObject().setActive(true);
    EXPECT_EQ(physics_.connectedJointCount(), 1);
    // Destruction, unlike deactivation, is final. It completes at the end of a frame, so one has
    // to run before the check.
    world().destroy(a.sceneObject());
    frames(1);
    EXPECT_FALSE(joint.isConnected());
    // Further steps must not bring the joint back, for instance as one attached to the world.
    frames(5);
    EXPECT_FALSE(joint.isConnected());
    EXPECT_LT(b.position().y, 5.0f); // falls freely
}

TEST_F(Joints, AJointWithoutABodyWarnsOnce) {
    log::ScopedLogCapture capture;
    core::SceneObject& lonely = object("lonely", {0.0f, 0.0f, 0.0f});
    auto& joint = lonely.addComponent<physics::HingeJoint>();
    joint.setAxis({0.0f, 1.0f, 0.0f});
    // The joint is unusable in all three frames, yet the warning may appear only once.
    frames(3);
    EXPECT_EQ(capture.count(log::Severity::Warning), 1u);
    EXPECT_TRUE(capture.contains(log::Severity::Warning, "needs a Rigidbody"));
    // A body added later is picked up immediately, without another frame.
    lonely.addComponent<Rigidbody>();
    EXPECT_TRUE(joint.isConnected());
}

} // namespace
} // namespace engine::testing

namespace engine::testing {
namespace {

TEST_F(Joints, AddingAColliderToAJointedBodyKeepsTheJointWhereItWas) {
    // With no gravity, any movement of the boxes can only come from the joint.
    physics_.setGravity(math::Vector3::zero);
    auto& a = box("a", {0.0f, 5.0f, 0.0f});
    auto& b = box("b", {1.0f, 5.0f, 0.0f});
    auto& joint = b.sceneObject().addComponent<physics::ConeTwistJoint>();
    joint.setAnchor({-0.5f, 0.0f, 0.0f});
    joint.setConnectedBody(&a);
    frames(5);
    // A second collider far out on b moves its centre of mass.
    auto& extra = object("extra", {3.0f, 5.0f, 0.0f}, &b.transform());
    // It has no Rigidbody of its own, so it joins the shape of its parent b. The joint's anchors
    // must be worked out again for the new centre of mass; stale ones would no longer meet, and
    // the solver would drag both boxes away.
    extra.addComponent<physics::BoxCollider>();
    frames(20);
    EXPECT_TRUE(joint.isConnected());
    EXPECT_NEAR(Vector3::distance(a.position(), {0.0f, 5.0f, 0.0f}), 0.0f, 1e-3f);
    EXPECT_NEAR(Vector3::distance(b.position(), {1.0f, 5.0f, 0.0f}), 0.0f, 1e-3f);
}

} // namespace
} // namespace engine::testing
