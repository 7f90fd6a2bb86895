// The world's own step pipeline: continuous collision, broadphase bounds that follow moved
// bodies, and bodies asleep left untouched.
#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

#include <functional>
#include <gtest/gtest.h>

namespace engine::testing {
namespace {

using math::Quaternion;
using math::Vector3;
using physics::BoxCollider;
using physics::CapsuleCollider;
using physics::Rigidbody;
using physics::SphereCollider;

class Pipeline : public PhysicsFixture {
protected:
    // Without gravity the bodies keep straight paths, so expected positions are just velocity
    // times time. The sleep tests turn gravity on again themselves.
    void SetUp() override { physics_.setGravity(Vector3::zero); }

    // A thin static wall across x = 0 and a small fast sphere flying at it from x = -2.
    Rigidbody& shootAtThinWall(bool continuous) {
        // The wall fills x from -0.025 to 0.025, so a sphere of radius 0.1 overlaps it only while
        // its centre is within 0.125 of zero. Discrete steps put the centre at -2, then 1, then 4,
        // and none of these touches.
        object("wall", {0.0f, 0.0f, 0.0f}).addComponent<BoxCollider>(Vector3{0.05f, 4.0f, 4.0f});
        core::SceneObject& bullet = object("bullet", {-2.0f, 0.0f, 0.0f});
        bullet.addComponent<SphereCollider>(0.1f);
        auto& body = bullet.addComponent<Rigidbody>();
        body.setContinuousCollision(continuous);
        body.setVelocity({150.0f, 0.0f, 0.0f}); // 3 m per step
        return body;
    }
};

TEST_F(Pipeline, ContinuousCollisionStopsAFastBodyAtAThinWall) {
    Rigidbody& body = shootAtThinWall(true);
    frames(10);
    EXPECT_LT(body.position().x, 0.0f);
}

TEST_F(Pipeline, WithoutContinuousCollisionTheSameBodyPassesThrough) {
    // Shows the case above is one that discrete steps miss.
    Rigidbody& body = shootAtThinWall(false);
    frames(10);
    // Ten free steps of 3 m carry the sphere from -2 to 28, well past this limit.
    EXPECT_GT(body.position().x, 1.0f);
}

TEST_F(Pipeline, ContinuousAndDiscreteBodiesShareAStep) {
    Rigidbody& fast = shootAtThinWall(true);
    // Placed behind the wall, in the path the fast sphere would take if it got through; the
    // unchanged x below shows that nothing hit it.
    auto& slow = box("slow", {5.0f, 0.0f, 0.0f});
    slow.setVelocity({0.0f, 1.0f, 0.0f});
    frames(10);
    EXPECT_LT(fast.position().x, 0.0f);
    // 10 steps of 0.02 s at 1 m/s give 0.2 m: sharing a step with a continuous body must neither
    // shorten nor repeat the motion of a discrete one.
    EXPECT_NEAR(slow.position().y, 0.2f, 1e-3f);
    EXPECT_NEAR(slow.position().x, 5.0f, 1e-5f);
}

// Moves (without a step) that bring a body's edge onto a ray along y at x = 1.
struct BoundsCase {
    const char* name;
    // Adds the colliders while the body is still at x = -5, far from both the ray and the post.
    std::function<void(core::SceneObject& body)> build;
    // Changes pose or size so that the body's rightmost point lands at x = 1.
    std::function<void(core::SceneObject& body)> move;
};

class BoundsFollow : public Pipeline, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(BoundsFollow, RaycastFindsTheBodyAtItsNewPlace) {
    core::SceneObject& object = this->object("body", {-5.0f, 0.0f, 0.0f});
    object.addComponent<Rigidbody>();
    GetParam().build(object);
    frames(2); // settled into the broadphase where it was
    GetParam().move(object);
    // No frame runs between the move and this query, so the raycast itself has to take up the new
    // bounds. The ray runs 1 cm inside the edge at x = 1; bounds left at the old place would miss
    // it.
    auto hit = physics_.raycast({0.99f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
    ASSERT_TRUE(hit);
    // Compares the owning object and not a collider, as the compound case has two colliders.
    EXPECT_EQ(&hit->collider->sceneObject(), &object);
}

TEST_P(BoundsFollow, ContactBeginsAtTheEdgeInTheFirstStep) {
    core::SceneObject& object = this->object("body", {-5.0f, 0.0f, 0.0f});
    object.addComponent<Rigidbody>();
    GetParam().build(object);
    // A static post whose face is 5 mm inside the body's new edge (Bullet's box-box test sees
    // an edge resting exactly on a face as apart).
    core::SceneObject& post = this->object("post", {1.495f, 0.0f, 0.0f});
    post.addComponent<BoxCollider>(Vector3{1.0f, 1.0f, 1.0f});
    auto& recorder = post.addComponent<Recorder>();
    // The body is still far away during these frames, so the recorder sees no contact before the
    // move.
    frames(2);
    GetParam().move(object);
    frames(1);
    // A single begin is right for the compound too: only its sphere reaches the post, since its
    // box ends at x = 0.
    EXPECT_EQ(recorder.count("begin body"), 1);
}

// Both tests above run for each row. A new row must also end with its edge at x = 1 and at y = z =
// 0, or the ray and the post will miss it.
INSTANTIATE_TEST_SUITE_P(
    Moves, BoundsFollow,
    ::testing::Values(
        BoundsCase{"BoxMoved", [](core::SceneObject& o) { o.addComponent<BoxCollider>(); },
                   [](core::SceneObject& o) {
                       // Centre 0.5 plus half of the unit box gives the edge at 1.
                       o.transform().setPosition({0.5f, 0.0f, 0.0f});
                   }},
        // A unit box turned 45 degrees about z reaches sqrt(0.5) from its centre.
        BoundsCase{"BoxRotated", [](core::SceneObject& o) { o.addComponent<BoxCollider>(); },
                   [](core::SceneObject& o) {
                       // The centre goes to about 0.293, and 0.293 + 0.707 = 1. Bounds that
                       // ignored the turn would end at 0.793 and miss the ray at 0.99.
                       o.transform().setPositionAndRotation({1.0f - 0.70710678f, 0.0f, 0.0f},
                                                            Quaternion::euler(0.0f, 0.0f, 45.0f));
                   }},
        BoundsCase{"BoxResized", [](core::SceneObject& o) { o.addComponent<BoxCollider>(); },
                   [](core::SceneObject& o) {
                       o.transform().setPosition({0.0f, 0.0f, 0.0f});
                       // Half of the new width 2 puts the edge at 1; with the old size it would be
                       // at 0.5, so the move alone is not enough to pass.
                       o.getComponent<BoxCollider>()->setSize({2.0f, 1.0f, 1.0f});
                   }},
        BoundsCase{"SphereMoved",
                   [](core::SceneObject& o) { o.addComponent<SphereCollider>(0.5f); },
                   [](core::SceneObject& o) {
                       o.transform().setPosition({0.5f, 0.0f, 0.0f});
                   }},
        // Capsules of each axis, turned so that their length lies along x.
        BoundsCase{"CapsuleXMoved",
                   [](core::SceneObject& o) { o.addComponent<CapsuleCollider>(0.2f, 2.0f, 0); },
                   [](core::SceneObject& o) {
                       // The length 2 includes the round ends, so the capsule reaches 1 from its
                       // centre along its axis, but only 0.2 across it.
                       o.transform().setPosition({0.0f, 0.0f, 0.0f});
                   }},
        BoundsCase{"CapsuleYTurned",
                   [](core::SceneObject& o) { o.addComponent<CapsuleCollider>(0.2f, 2.0f, 1); },
                   [](core::SceneObject& o) {
                       // A quarter turn about z lays the y axis along x.
                       o.transform().setPositionAndRotation({0.0f, 0.0f, 0.0f},
                                                            Quaternion::euler(0.0f, 0.0f, 90.0f));
                   }},
        BoundsCase{"CapsuleZTurned",
                   [](core::SceneObject& o) { o.addComponent<CapsuleCollider>(0.2f, 2.0f, 2); },
                   [](core::SceneObject& o) {
                       // The z axis needs a quarter turn about y to lie along x.
                       o.transform().setPositionAndRotation({0.0f, 0.0f, 0.0f},
                                                            Quaternion::euler(0.0f, 90.0f, 0.0f));
                   }},
        BoundsCase{"Compound",
                   [](core::SceneObject& o) {
                       o.addComponent<SphereCollider>(0.5f);
                       // Reaches from -1.5 to -0.5 relative to the body, so the sphere alone forms
                       // the right-hand edge.
                       o.addComponent<BoxCollider>().setCenter({-1.0f, 0.0f, 0.0f});
                   },
                   [](core::SceneObject& o) {
                       o.transform().setPosition({0.5f, 0.0f, 0.0f});
                   }}),
    CaseName{});

TEST_F(Pipeline, BodiesAsleepAreLeftUntouched) {
    physics_.setGravity({0.0f, -9.81f, 0.0f});
    floor();
    Rigidbody& body = box("box", {0.0f, 0.5f, 0.0f});
    // 200 steps are 4 s, time enough for the resting box to fall asleep.
    frames(200);
    ASSERT_TRUE(body.isSleeping());
    core::Transform& transform = body.transform();
    // Compared as well as the position, because writing back an equal pose would not show in the
    // position alone.
    std::uint32_t version = transform.version();
    Vector3 position = transform.position();
    frames(50);
    EXPECT_TRUE(body.isSleeping());
    EXPECT_EQ(transform.version(), version);
    EXPECT_EQ(transform.position(), position);
    // Still found where it sleeps, and woken by a move.
    auto hit = physics_.raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, &body);
    transform.setPosition({0.0f, 2.0f, 0.0f});
    frames(1);
    EXPECT_FALSE(body.isSleeping());
    // One step after the wake-up the box must already have dropped, so it is simulated again and
    // not merely flagged as awake.
    EXPECT_LT(body.position().y, 2.0f);
}

TEST_F(Pipeline, AKinematicBodyWakesTheSleepingBodyItPushes) {
    physics_.setGravity({0.0f, -9.81f, 0.0f});
    floor();
    Rigidbody& body = box("box", {0.0f, 0.5f, 0.0f});
    Rigidbody& pusher = box("pusher", {-1.5f, 0.5f, 0.0f});
    pusher.setKinematic(true);
    frames(200);
    ASSERT_TRUE(body.isSleeping());
    for (int i = 1; i <= 40; ++i) {
        // With unit boxes the gap is 0.5 m, which takes 25 steps of 0.02 m to close. The other 15
        // steps push the box by about 0.3 m, hence the limit of 0.2 below.
        pusher.transform().setPosition({-1.5f + 0.02f * i, 0.5f, 0.0f});
        frames(1);
    }
    EXPECT_FALSE(body.isSleeping());
    EXPECT_GT(body.position().x, 0.2f);
}

} // namespace
} // namespace engine::testing
