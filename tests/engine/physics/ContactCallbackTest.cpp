#include "PhysicsFixture.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

using math::Vector3;
using physics::BoxCollider;
using physics::Rigidbody;

class ContactCallbacks : public PhysicsFixture {};

TEST_F(ContactCallbacks, BeginOncePerTouchOnBothSidesAndEndWhenApart) {
    auto& slab = floor();
    auto& floorLog = slab.addComponent<Recorder>();
    auto& body = box("box", {0.0f, 2.0f, 0.0f});
    auto& boxLog = body.sceneObject().addComponent<Recorder>();

    frames(120); // falls, bounces a little, rests for a long time
    EXPECT_EQ(boxLog.log, (std::vector<std::string>{"begin floor"}));
    EXPECT_EQ(floorLog.log, (std::vector<std::string>{"begin box"}));

    body.transform().setPosition({0.0f, 3.0f, 0.0f}); // lifted off the floor
    frames(1);
    EXPECT_EQ(boxLog.count("end floor"), 0); // one step of grace
    frames(1);
    EXPECT_EQ(boxLog.count("end floor"), 1);
    EXPECT_EQ(floorLog.count("end box"), 1);

    frames(120); // falls again
    EXPECT_EQ(boxLog.count("begin floor"), 2);
    EXPECT_EQ(floorLog.count("begin box"), 2);
    EXPECT_EQ(boxLog.log.size(), 3u);
}

TEST_F(ContactCallbacks, EachSideSeesNormalsTowardsItselfAndItsRelativeVelocity) {
    auto& slab = floor();
    auto& floorLog = slab.addComponent<Recorder>();
    auto& body = box("box", {0.0f, 2.0f, 0.0f});
    auto& boxLog = body.sceneObject().addComponent<Recorder>();
    frames(60);
    ASSERT_EQ(boxLog.begins.size(), 1u);
    ASSERT_EQ(floorLog.begins.size(), 1u);
    const physics::Contact& seenByBox = boxLog.begins.front();
    const physics::Contact& seenByFloor = floorLog.begins.front();

    EXPECT_EQ(seenByBox.otherCollider, slab.getComponent<BoxCollider>());
    EXPECT_EQ(seenByBox.otherBody, nullptr);
    EXPECT_EQ(seenByFloor.otherBody, &body);
    ASSERT_GT(seenByBox.points().size(), 0u);
    ASSERT_EQ(seenByBox.points().size(), seenByFloor.points().size());
    for (const physics::ContactPoint& point : seenByBox.points()) {
        EXPECT_NEAR(point.normal.y, 1.0f, 1e-3f);
        EXPECT_NEAR(point.point.y, 0.0f, 0.05f);
        EXPECT_LE(point.separation, 0.02f);
    }
    EXPECT_NEAR(seenByFloor.points()[0].normal.y, -1.0f, 1e-3f);
    // The box hit the floor at about sqrt(2 g h) for a 1.5 m drop.
    EXPECT_LT(seenByBox.relativeVelocity.y, -4.5f);
    EXPECT_EQ(seenByFloor.relativeVelocity, -seenByBox.relativeVelocity);
}

struct ChildCase {
    const char* name;
    bool colliderOnChild;
};

class ChildColliderContacts : public PhysicsFixture,
                              public ::testing::WithParamInterface<ChildCase> {};

TEST_P(ChildColliderContacts, ReachTheColliderObjectAndTheBodyObjectOnceEach) {
    floor();
    core::SceneObject& root = object("root", {0.0f, 2.0f, 0.0f});
    root.addComponent<Rigidbody>();
    auto& rootLog = root.addComponent<Recorder>();
    core::SceneObject* holder = &root;
    if (GetParam().colliderOnChild) {
        holder = &world().createSceneObject("part", nullptr, &root.transform());
    }
    auto& collider = holder->addComponent<BoxCollider>();
    auto& holderLog = GetParam().colliderOnChild ? holder->addComponent<Recorder>() : rootLog;
    frames(60);
    EXPECT_EQ(collider.attachedRigidbody(), root.getComponent<Rigidbody>());
    EXPECT_EQ(rootLog.log, (std::vector<std::string>{"begin floor"}));
    EXPECT_EQ(holderLog.log, (std::vector<std::string>{"begin floor"}));
}

INSTANTIATE_TEST_SUITE_P(Placement, ChildColliderContacts,
                         ::testing::Values(ChildCase{"OnBodyObject", false},
                                           ChildCase{"OnChildObject", true}),
                         CaseName{});

TEST_F(ContactCallbacks, ACompoundBodyReportsEachTouchingColliderAsItsOwnPair) {
    floor();
    core::SceneObject& root = object("root", {0.0f, 1.0f, 0.0f});
    root.addComponent<Rigidbody>();
    auto& rootLog = root.addComponent<Recorder>();
    for (float x : {-1.0f, 1.0f}) {
        auto& foot =
            world().createSceneObject(x < 0 ? "left" : "right", nullptr, &root.transform());
        foot.transform().setLocalPosition({x, 0.0f, 0.0f});
        foot.addComponent<BoxCollider>(Vector3{0.5f, 0.5f, 0.5f});
    }
    frames(80);
    EXPECT_EQ(rootLog.log, (std::vector<std::string>{"begin floor", "begin floor"}));
}

// A pair begins closer than it ends: a ball held (no gravity, no velocity) at each gap above the
// floor for a few steps, after the gaps before it.
TEST_F(ContactCallbacks, APairBeginsCloserThanItStaysTouching) {
    struct Hold {
        float gap;
        int begins; // heard by the ball, so far
        int ends;
    };
    const Hold holds[] = {
        {0.015f, 0, 0}, // near, but not near enough to begin
        {0.005f, 1, 0}, // begins
        {0.015f, 1, 0}, // stays
        {0.5f, 1, 1},   // ends
        {0.015f, 1, 1}, // coming back near does not begin again
        {0.0f, 2, 1},
    };
    floor();
    // A ball: Bullet's box-box test reports overlaps only, its ball-box test near misses too.
    core::SceneObject& ball = object("ball", {0.0f, 2.0f, 0.0f});
    auto& body = ball.addComponent<Rigidbody>();
    ball.addComponent<physics::SphereCollider>(0.5f);
    body.setUseGravity(false);
    auto& ballLog = ball.addComponent<Recorder>();
    for (const Hold& hold : holds) {
        for (int i = 0; i < 4; ++i) {
            body.transform().setPositionAndRotation({0.0f, 0.5f + hold.gap, 0.0f},
                                                    math::Quaternion::identity);
            body.setVelocity(Vector3::zero);
            frames(1);
        }
        EXPECT_EQ(ballLog.count("begin floor"), hold.begins) << "gap " << hold.gap;
        EXPECT_EQ(ballLog.count("end floor"), hold.ends) << "gap " << hold.gap;
    }
}

TEST_F(ContactCallbacks, RestingBodiesStayTouchingWhileAsleep) {
    floor();
    auto& body = box("box", {0.0f, 0.6f, 0.0f});
    auto& log = body.sceneObject().addComponent<Recorder>();
    frames(300); // six seconds: long enough to fall asleep
    EXPECT_TRUE(body.isSleeping());
    EXPECT_EQ(log.log, (std::vector<std::string>{"begin floor"}));
    EXPECT_EQ(physics_.touchingPairCount(), 1);
}

} // namespace
} // namespace engine::testing

namespace engine::testing {
namespace {

// Bullet drops the points of resting pairs now and then; the tracker must not turn that into
// an end and a new begin. Kept awake, the jumbled pile still creeps by a few millimetres, which
// may part a pair that only touches at an edge: such a pair ends for good. So nothing may begin
// again once the pile has settled.
TEST_F(ContactCallbacks, ASettledPileKeepsItsContactsWithoutFlicker) {
    floor();
    std::vector<Recorder*> logs;
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
        auto& body = box("box" + std::to_string(i),
                         {(i % 3) * 0.55f, 0.5f + (i / 3) * 1.05f, (i % 2) * 0.3f});
        bodies.push_back(&body);
        logs.push_back(&body.sceneObject().addComponent<Recorder>());
    }
    frames(100);
    std::vector<std::size_t> settled;
    int touching = physics_.touchingPairCount();
    for (Recorder* log : logs) {
        settled.push_back(log->log.size());
    }
    for (int i = 0; i < 150; ++i) {
        for (Rigidbody* body : bodies) {
            body->wakeUp();
        }
        frames(1);
    }
    int ended = 0;
    for (std::size_t b = 0; b < logs.size(); ++b) {
        const std::vector<std::string>& log = logs[b]->log;
        for (std::size_t entry = settled[b]; entry < log.size(); ++entry) {
            EXPECT_EQ(log[entry].rfind("end ", 0), 0u) << "box" << b << ": " << log[entry];
            ++ended;
        }
    }
    // Both sides hear an end: at most one pair in ten parts.
    EXPECT_LE(ended / 2, touching / 10);
    EXPECT_EQ(physics_.touchingPairCount(), touching - ended / 2);
}

} // namespace
} // namespace engine::testing
