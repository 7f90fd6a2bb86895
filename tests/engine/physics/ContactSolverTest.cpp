/*
 * Compares our contact solver with Bullet's on twin scenes, then checks it against mechanics
 * worked out by hand for resting, sliding, overlapping, pushed and stacked boxes. A comparison
 * settles both scenes through Bullet's solver, switches one of them to ours, and compares poses
 * and impulses after one step and poses again fifty steps later. Bodies are addressed by the order
 * in which they were added, so box lists, drive callbacks and loops must agree on that order.
 * Tests share no scene; what they share is the step length and gravity from which expected values
 * are computed.
 */
#include "ContactScene.h"
#include "PhysicsFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace engine::testing {
namespace {

using math::Quaternion;
using math::Vector3;
using physics::detail::ContactScene;
using Box = ContactScene::Box;

// Fifty steps make one second, the length of run that several tests below count on.
constexpr float kStep = 0.02f;
constexpr float kGravity = 9.81f;

// Leaves Box's defaults in place: a 1 m cube of mass 1 at rest. Its half height is 0.5, so over a
// floor topped at y = 0 it rests at y = 0.5, and a lower start is an overlap.
Box box(const Vector3& position) {
    Box made;
    made.position = position;
    return made;
}

// Takes the box by value, so `change` edits a copy and the result can be written inline in a
// case's list.
Box with(Box made, const std::function<void(Box&)>& change) {
    change(made);
    return made;
}

// --- against Bullet's own solver -------------------------------------------------------------

struct OracleCase {
    const char* name;
    // The place in this list becomes the body's index; pushAlongX() needs the kinematic box to be
    // second.
    std::vector<Box> boxes;
    int settleSteps; // stepped through Bullet's solver in both scenes before the comparison
    std::function<void(ContactScene&)> configure = [](ContactScene&) {
    };
    // Moves kinematic bodies before step `n`.
    std::function<void(ContactScene&, int n)> drive = [](ContactScene&, int) {
    };
    bool oursSolves = true; // false: the group needs Bullet's solver and goes there
};

void expectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Velocities get ten times the position tolerance. Impulses get a limit that grows with their
// size: at a tolerance of 1e-5 an impulse of 0.2 may differ by 10 * 1e-5 * 1.2 = 1.2e-4, and the
// added 1 keeps the limit above zero when Bullet's impulse is zero.
void expectSameStep(const ContactScene& ours, const ContactScene& bullets, int bodies,
                    float tolerance) {
    for (int i = 0; i < bodies; ++i) {
        ContactScene::Pose a = ours.pose(i);
        ContactScene::Pose b = bullets.pose(i);
        SCOPED_TRACE(::testing::Message() << "body " << i);
        expectNear(a.position, b.position, tolerance, "position");
        // q and -q are the same rotation, hence the absolute value. The dot is the cosine of half
        // the angle between the two, so a tolerance of 1e-5 admits about 0.009 rad.
        EXPECT_NEAR(std::fabs(Quaternion::dot(a.rotation, b.rotation)), 1.0f, tolerance);
        expectNear(a.velocity, b.velocity, 10 * tolerance, "velocity");
        expectNear(a.angularVelocity, b.angularVelocity, 10 * tolerance, "angular velocity");
        ContactScene::Contacts pointsA = ours.contacts(i);
        ContactScene::Contacts pointsB = bullets.contacts(i);
        // Sums over different numbers of points are not worth comparing. The assertion leaves this
        // helper only: the remaining bodies are skipped, but the calling test carries on.
        ASSERT_EQ(pointsA.points, pointsB.points);
        EXPECT_NEAR(pointsA.normalImpulse, pointsB.normalImpulse,
                    10 * tolerance * (1.0f + pointsB.normalImpulse));
        EXPECT_NEAR(pointsA.frictionImpulse, pointsB.frictionImpulse,
                    10 * tolerance * (1.0f + pointsB.frictionImpulse));
    }
}

class AgainstBullet : public ::testing::TestWithParam<OracleCase> {};

// Both scenes step through Bullet's solver to the same state; then one step through each
// solver must agree to rounding, and a second of steps after it stays close.
TEST_P(AgainstBullet, OneStepMatchesBulletsSolverAndTheRunStaysClose) {
    const OracleCase& test = GetParam();
    ContactScene ours;
    ContactScene bullets;
    for (ContactScene* scene : {&ours, &bullets}) {
        // Both scenes get the same calls in the same order, with the settings in place before the
        // first body, so index i means the same box in both.
        test.configure(*scene);
        for (const Box& added : test.boxes) {
            scene->add(added);
        }
        scene->setSolver(ContactScene::Solver::Bullet);
    }
    // Declared outside the loops because the step number runs on through settling, the compared
    // step and the long run; a restart would make driven bodies jump back.
    int n = 0;
    for (; n < test.settleSteps; ++n) {
        for (ContactScene* scene : {&ours, &bullets}) {
            test.drive(*scene, n);
            scene->step(kStep);
        }
    }
    // Only this scene changes solver; the other stays on Bullet's as the reference. With no
    // settling steps the compared step is the scene's first.
    ours.setSolver(ContactScene::Solver::Ours);
    int bodies = static_cast<int>(test.boxes.size());

    for (ContactScene* scene : {&ours, &bullets}) {
        test.drive(*scene, n);
        scene->step(kStep);
    }
    ++n;
    int touching = 0;
    for (int i = 0; i < bodies; ++i) {
        touching += bullets.contacts(i).points;
    }
    // Without contacts both solvers would have nothing to do and agree trivially.
    ASSERT_GT(touching, 0) << "the case must test contacts";
    // Settling went through Bullet's solver, so a count above zero here can only come from the one
    // step just taken. It shows whether our solver took the group or passed it on.
    EXPECT_EQ(ours.contactSolverGroups() > 0, test.oursSolves);
    {
        SCOPED_TRACE("one step");
        expectSameStep(ours, bullets, bodies, 1e-5f);
    }

    // Fifty further steps. Rounding differences feed into the next step's contacts and grow, so
    // the limits widen to 2 cm and 0.05 m/s, and rotations and impulses are no longer compared.
    for (int end = n + 50; n < end; ++n) {
        for (ContactScene* scene : {&ours, &bullets}) {
            test.drive(*scene, n);
            scene->step(kStep);
        }
    }
    for (int i = 0; i < bodies; ++i) {
        SCOPED_TRACE(::testing::Message() << "after a second, body " << i);
        expectNear(ours.pose(i).position, bullets.pose(i).position, 0.02f, "position");
        expectNear(ours.pose(i).velocity, bullets.pose(i).velocity, 0.05f, "velocity");
    }
}

// A kinematic box at x = -1 moving along +x at 1 m/s.
void pushAlongX(ContactScene& scene, int n) {
    // Uses n + 1 because this is the pose at the end of step n: x is -0.98 after step 0 and 0
    // after step 49, so the first step is already a full 0.02 m move. At y = 0.55 the unit box
    // hangs 0.05 clear of the floor.
    scene.moveKinematic(1, {-1.0f + static_cast<float>(n + 1) * kStep, 0.55f, 0.0f});
}

// The fields are filled by position, so a case that sets `drive` or `oursSolves` has to spell out
// the empty callbacks before it.
INSTANTIATE_TEST_SUITE_P(
    Scenes, AgainstBullet,
    ::testing::Values(
        OracleCase{"BoxRestingOnTheFloor", {box({0.0f, 0.5f, 0.0f})}, 50},
        OracleCase{"BoxSlidingAlongTheFloor",
                   {with(box({0.0f, 0.5f, 0.0f}),
                         [](Box& b) {
                             b.velocity = {3.0f, 0.0f, 1.0f};
                         })},
                   3},
        OracleCase{"TiltedBoxLandingOnAnEdge",
                   {with(box({0.0f, 0.9f, 0.0f}),
                         [](Box& b) {
                             // Turned like this the cube reaches further down than 0.5; the
                             // settling steps let it fall until it touches, as the test demands
                             // contacts in the compared step.
                             b.rotation = Quaternion::euler(20.0f, 30.0f, 10.0f);
                             b.angularVelocity = {1.0f, 2.0f, 0.0f};
                         })},
                   12},
        OracleCase{"BoxDeepInTheFloor", {box({0.0f, 0.25f, 0.0f})}, 0},
        OracleCase{"BoxDeepInTheFloorWithoutSplitImpulse",
                   {box({0.0f, 0.25f, 0.0f})},
                   0,
                   [](ContactScene& s) {
                       s.setSplitImpulse(false);
                   }},
        OracleCase{"BouncyBoxArriving",
                   {with(box({0.0f, 0.49f, 0.0f}),
                         [](Box& b) {
                             // At y = 0.49 the box already overlaps the floor by 0.01, so the
                             // compared step is the bounce itself. Restitution 0.6 times the
                             // floor's 1 asks for a rebound of about 0.6 * 4 = 2.4 m/s.
                             b.velocity = {0.5f, -4.0f, 0.0f};
                             b.restitution = 0.6f;
                         })},
                   0},
        OracleCase{"StackOfThree",
                   {box({0.0f, 0.5f, 0.0f}), box({0.1f, 1.5f, 0.0f}), box({0.0f, 2.5f, 0.1f})},
                   60},
        OracleCase{"BoxesApartAndAStack", // rows of separate bodies take turns in the sweeps
                   {box({-2.0f, 0.5f, 0.0f}), box({0.0f, 0.5f, 0.0f}), box({0.1f, 1.5f, 0.0f}),
                    with(box({2.0f, 0.6f, 0.0f}),
                         [](Box& b) {
                             b.rotation = Quaternion::euler(10.0f, 0.0f, 5.0f);
                             b.velocity = {0.5f, 0.0f, 0.0f};
                         })},
                   30},
        OracleCase{"StackWithTheWorldsEarlyStop",
                   {box({0.0f, 0.5f, 0.0f}), box({0.1f, 1.5f, 0.0f})},
                   60,
                   [](ContactScene& s) {
                       // Lets the sweeps end before the iteration limit, so the two solvers must
                       // also agree on when to stop.
                       s.setResidualThreshold(1e-4f);
                   }},
        OracleCase{"WithoutWarmStarting",
                   {box({0.0f, 0.5f, 0.0f}), box({0.1f, 1.5f, 0.0f})},
                   30,
                   [](ContactScene& s) {
                       s.setWarmStart(false);
                   }},
        OracleCase{"KinematicBoxPushingADynamicOne",
                   {box({0.05f, 0.5f, 0.0f}),
                    with(box({-1.0f, 0.55f, 0.0f}), [](Box& b) { b.mass = 0.0f; })},
                   10,
                   [](ContactScene&) {},
                   pushAlongX},
        OracleCase{"FrozenAxes",
                   {with(box({0.0f, 0.5f, 0.0f}),
                         [](Box& b) {
                             b.velocity = {2.0f, 0.0f, 2.0f};
                             // Impulses are scaled by these factors axis by axis: friction can
                             // slow the slide along x but not along z, and contacts can turn the
                             // box about y only.
                             b.linearFactor = {1.0f, 1.0f, 0.0f};
                             b.angularFactor = {0.0f, 1.0f, 0.0f};
                         })},
                   3},
        OracleCase{"SpinningFlatBox", // unequal inertia: the gyroscopic term matters
                   {with(box({0.0f, 0.25f, 0.0f}),
                         [](Box& b) {
                             // For a solid box of mass 3 the inertia is 3 / 12 times the sum of
                             // the other two sides squared: 0.3125 about x, 1.25 about y and
                             // 1.0625 about z.
                             b.size = {2.0f, 0.5f, 1.0f};
                             b.mass = 3.0f;
                             b.velocity = {1.0f, 0.0f, 0.0f};
                             b.angularVelocity = {2.0f, 12.0f, 1.0f};
                         })},
                   2},
        OracleCase{"AnisotropicFriction",
                   {with(box({0.0f, 0.5f, 0.0f}),
                         [](Box& b) {
                             // Equal speeds along x and z, so a difference between the two axes
                             // comes from the unequal friction set next.
                             b.velocity = {2.0f, 0.0f, 2.0f};
                             b.anisotropicFriction = {1.0f, 1.0f, 0.2f};
                         })},
                   3},
        OracleCase{"RollingFrictionGoesToBullet",
                   {with(box({0.0f, 0.5f, 0.0f}), [](Box& b) { b.rollingFriction = 0.1f; })},
                   20,
                   [](ContactScene&) {},
                   [](ContactScene&, int) {},
                   false},
        OracleCase{"RandomOrderGoesToBullet", // both solvers' row shuffles start from step 0
                   {box({0.0f, 0.5f, 0.0f}), box({0.1f, 1.5f, 0.0f})},
                   0,
                   [](ContactScene& s) { s.setRandomOrder(true); },
                   [](ContactScene&, int) {},
                   false}),
    CaseName{});

// --- behaviour -------------------------------------------------------------------------------

struct RestCase {
    const char* name;
    float mass;
    int iterations;
};

class RestingBox : public ::testing::TestWithParam<RestCase> {};

// At rest the normal impulses over the box's points carry exactly its weight for the step.
TEST_P(RestingBox, NormalImpulsesCarryItsWeight) {
    float mass = GetParam().mass;
    ContactScene scene;
    scene.setIterations(GetParam().iterations);
    scene.add(with(box({0.0f, 0.5f, 0.0f}), [mass](Box& b) { b.mass = mass; }));
    // Two seconds, enough for the box to settle before its impulses are read.
    for (int i = 0; i < 100; ++i) {
        scene.step(kStep);
    }
    ContactScene::Contacts contacts = scene.contacts(0);
    // One point for each corner of the bottom face.
    EXPECT_EQ(contacts.points, 4);
    // Each step gravity adds kGravity * kStep of downward speed, which the contacts must cancel: 1
    // * 9.81 * 0.02 = 0.1962 for the light box and 3.924 for the heavy one, within 1%.
    EXPECT_NEAR(contacts.normalImpulse, mass * kGravity * kStep, 0.01f * mass * kGravity * kStep);
    EXPECT_NEAR(contacts.frictionImpulse, 0.0f, 1e-4f * mass);
    EXPECT_LT(scene.pose(0).velocity.magnitude(), 1e-3f);
    EXPECT_NEAR(scene.pose(0).position.y, 0.5f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Masses, RestingBox,
                         ::testing::Values(RestCase{"Light", 1.0f, 10},
                                           RestCase{"Heavy", 20.0f, 10},
                                           RestCase{"FewIterations", 1.0f, 4}),
                         CaseName{});

class SlidingBox : public ::testing::TestWithParam<float> {};

// Kinetic friction: the speed falls by mu * g per second, along the slide only.
TEST_P(SlidingBox, DeceleratesByFrictionTimesGravity) {
    float mu = GetParam();
    ContactScene scene;
    scene.add(with(box({0.0f, 0.5f, 0.0f}), [mu](Box& b) {
        b.friction = mu;
        b.velocity = {5.0f, 0.0f, 0.0f};
    }));
    scene.step(kStep); // lands its points
    // Read after the landing step, so that only steps with settled contacts count towards the
    // deceleration.
    float start = scene.pose(0).velocity.x;
    for (int i = 0; i < 25; ++i) {
        scene.step(kStep);
    }
    ContactScene::Pose pose = scene.pose(0);
    // For mu = 0.5 the loss is 0.5 * 9.81 * 0.5 s = 2.45 m/s, for 0.2 it is 0.98. Both leave the
    // box sliding, which the formula needs: it no longer holds once the box stops.
    EXPECT_NEAR(pose.velocity.x, start - mu * kGravity * 25 * kStep, 0.03f);
    EXPECT_NEAR(pose.velocity.z, 0.0f, 1e-3f);
    EXPECT_NEAR(pose.position.y, 0.5f, 0.01f);
}

// CaseName reads a `name` field, which a float lacks, so these cases keep GoogleTest's default
// names.
INSTANTIATE_TEST_SUITE_P(Frictions, SlidingBox, ::testing::Values(0.2f, 0.5f));

struct OverlapCase {
    const char* name;
    bool splitImpulse;
    bool thrown; // leaves faster than 1 m/s
};

class OverlappingBox : public ::testing::TestWithParam<OverlapCase> {};

// A box put 0.3 deep into the floor comes out; with split impulse it is pushed out through its
// position, without the velocity that would throw it.
TEST_P(OverlappingBox, IsPushedOut) {
    ContactScene scene;
    scene.setSplitImpulse(GetParam().splitImpulse);
    scene.add(box({0.0f, 0.2f, 0.0f}));
    float fastest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        scene.step(kStep);
        // The peak is kept over the whole run, since a thrown box may have landed and come to rest
        // by the last step.
        fastest = std::max(fastest, scene.pose(0).velocity.y);
    }
    // Comparing the two booleans tests both directions: the split mode must stay at or below 1 m/s
    // and the velocity mode must exceed it.
    EXPECT_EQ(fastest > 1.0f, GetParam().thrown) << "fastest rise " << fastest;
    EXPECT_NEAR(scene.pose(0).position.y, 0.5f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Modes, OverlappingBox,
                         ::testing::Values(OverlapCase{"SplitImpulse", true, false},
                                           OverlapCase{"VelocityOnly", false, true}),
                         CaseName{});

TEST(KinematicBody, PushesADynamicBoxAtItsOwnSpeedAndIsNotPushedBack) {
    ContactScene scene;
    // Added first so that the pusher gets index 1, the body pushAlongX() moves. The facing sides
    // start 0.05 apart, so contact comes after about three steps.
    int pushed = scene.add(box({0.05f, 0.5f, 0.0f}));
    int pusher = scene.add(with(box({-1.0f, 0.55f, 0.0f}), [](Box& b) { b.mass = 0.0f; }));
    for (int n = 0; n < 50; ++n) {
        pushAlongX(scene, n);
        scene.step(kStep);
    }
    // Fifty moves of 0.02 from -1 end at 0, whatever the pushed box does. The pusher's face is
    // then at 0.5, which puts the pushed box's centre near 1.
    EXPECT_NEAR(scene.pose(pusher).position.x, 0.0f, 1e-5f);
    EXPECT_NEAR(scene.pose(pusher).velocity.x, 1.0f, 1e-3f);
    EXPECT_NEAR(scene.pose(pushed).velocity.x, 1.0f, 0.1f);
    EXPECT_GT(scene.pose(pushed).position.x, 0.9f);
    // The pusher hangs clear of the floor, so this impulse comes from the pushed box.
    EXPECT_GT(scene.contacts(pusher).normalImpulse, 0.0f);
}

// A settled stack: warm started from the last step's impulses the rows need fewer iterations
// to stop than from nothing, and the impulses carry over from step to step.
TEST(WarmStarting, CarriesTheImpulsesFromStepToStep) {
    auto settledIterations = [](bool warm, float& impulse) {
        ContactScene scene;
        scene.setWarmStart(warm);
        // With no early stop both runs could use up the same iteration limit, and comparing their
        // counts would show nothing.
        scene.setResidualThreshold(1e-4f);
        scene.add(box({0.0f, 0.5f, 0.0f}));
        scene.add(box({0.0f, 1.5f, 0.0f}));
        for (int i = 0; i < 100; ++i) {
            scene.step(kStep);
        }
        // Body 1 is the upper box. It touches only the lower one, so its contacts carry the weight
        // of a single box, 0.1962 per step.
        impulse = scene.contacts(1).normalImpulse;
        return scene.lastIterations();
    };
    float warmImpulse = 0.0f;
    float coldImpulse = 0.0f;
    int warm = settledIterations(true, warmImpulse);
    int cold = settledIterations(false, coldImpulse);
    EXPECT_LT(warm, cold) << "warm " << warm << ", cold " << cold;
    EXPECT_NEAR(warmImpulse, kGravity * kStep, 0.01f * kGravity * kStep);
    // Without warm starting Bullet leaves the points' impulses alone: nothing is written back.
    EXPECT_EQ(coldImpulse, 0.0f);
}

} // namespace
} // namespace engine::testing
