/*
 * Drops boxes onto a floor or through a trigger while the listeners destroy objects, disable
 * colliders, spawn bodies, step the simulation or throw from inside a callback. Recorder
 * components log what each side hears, and their hooks run the disruptive action in the middle of
 * event delivery. Each test sets up its hooks before calling frames(), then checks that begins and
 * ends still pair up and, where objects or colliders went away, that no touching pair is left
 * behind.
 */
#include "PhysicsFixture.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

namespace engine::testing {
namespace {

using math::Vector3;
using physics::BoxCollider;
using physics::Rigidbody;

class CallbackSafety : public PhysicsFixture {};

// Every begin a recorder heard is followed by exactly one end, in order, per other object.
void expectBalanced(const Recorder& recorder) {
    std::map<std::string, int> open;
    for (const std::string& entry : recorder.log) {
        auto space = entry.find(' ');
        std::string kind = entry.substr(0, space);
        std::string other = entry.substr(space + 1);
        // An unseen name starts at 0. Counts are kept by name, so objects in one test need
        // distinct names.
        int& depth = open[other];
        // The count may only go between 0 and 1: a repeated begin would reach 2, and an end
        // without a begin would reach -1.
        depth += (kind == "begin" || kind == "enter") ? 1 : -1;
        EXPECT_GE(depth, 0) << entry;
        EXPECT_LE(depth, 1) << entry;
    }
}

TEST_F(CallbackSafety, DestroyingTheOtherObjectInABeginCallback) {
    auto& slab = floor();
    auto& floorLog = slab.addComponent<Recorder>();
    auto& body = box("box", {0.0f, 2.0f, 0.0f});
    auto& boxLog = body.sceneObject().addComponent<Recorder>();
    // Held outside the recorder because boxLog is destroyed along with the box and must not be
    // read after frames().
    bool boxHeardBegin = false;
    boxLog.onBegin = [&](const physics::Contact&) {
        boxHeardBegin = true;
    };
    floorLog.onBegin = [&](const physics::Contact& contact) {
        world().destroy(contact.otherCollider->sceneObject());
    };
    frames(80);
    // The box still heard its begin in that step; its own listeners go with it, so only the
    // floor hears the end.
    EXPECT_TRUE(boxHeardBegin);
    EXPECT_EQ(floorLog.log, (std::vector<std::string>{"begin box", "end box"}));
    EXPECT_EQ(physics_.bodyCount(), 0);
    EXPECT_EQ(physics_.touchingPairCount(), 0);
}

TEST_F(CallbackSafety, DestroyingItselfInATriggerCallback) {
    core::SceneObject& zone = object("zone", {0.0f, 0.0f, 0.0f});
    zone.addComponent<BoxCollider>(Vector3{4.0f, 1.0f, 4.0f}).setTrigger(true);
    auto& zoneLog = zone.addComponent<Recorder>();
    zoneLog.onEnter = [&](physics::Collider&) {
        world().destroy(zone);
    };
    auto& body = box("box", {0.0f, 2.0f, 0.0f});
    auto& boxLog = body.sceneObject().addComponent<Recorder>();
    frames(60);
    // The box outlives the zone, so it must still be told of the exit even though the zone was
    // destroyed during the enter.
    EXPECT_EQ(boxLog.log, (std::vector<std::string>{"enter zone", "exit zone"}));
    EXPECT_LT(body.position().y, 0.0f);
}

TEST_F(CallbackSafety, DisablingAColliderInACallbackRemovesItAtOnce) {
    auto& slab = floor();
    auto& floorLog = slab.addComponent<Recorder>();
    floorLog.onBegin = [&](const physics::Contact&) {
        slab.getComponent<BoxCollider>()->setEnabled(false);
    };
    // Three boxes land in the same step.
    std::vector<Recorder*> logs;
    for (int i = 0; i < 3; ++i) {
        auto& body = box("box" + std::to_string(i), {2.0f * i, 1.0f, 0.0f});
        logs.push_back(&body.sceneObject().addComponent<Recorder>());
    }
    frames(60);
    // Three begins alone would make three entries, so a size of two shows that disabling the
    // collider also held back begins still due in that step.
    ASSERT_EQ(floorLog.log.size(), 2u);
    expectBalanced(floorLog);
    for (Recorder* log : logs) {
        expectBalanced(*log);
    }
    EXPECT_EQ(physics_.touchingPairCount(), 0);
}

TEST_F(CallbackSafety, SpawningBodiesAndSteppingFromACallback) {
    auto& slab = floor();
    auto& floorLog = slab.addComponent<Recorder>();
    log::ScopedLogCapture capture;
    int spawned = 0;
    floorLog.onBegin = [&](const physics::Contact&) {
        physics_.step(kStep); // refused
        // The counter rises before the name is built, giving spawn1 to spawn3 at x = 2, 4 and 6.
        // Each landing spawns the next box, and from the fourth begin on nothing is added.
        if (spawned++ < 3) {
            box("spawn" + std::to_string(spawned), {2.0f * spawned, 3.0f, 0.0f});
        }
    };
    box("first", {0.0f, 2.0f, 0.0f});
    // Long enough for four falls one after another, since each spawned box starts only when the
    // one before it lands.
    frames(300);
    EXPECT_EQ(floorLog.count("begin first"), 1);
    EXPECT_EQ(floorLog.count("begin spawn3"), 1);
    EXPECT_TRUE(capture.contains(log::Severity::Error, "inside a physics callback"));
}

TEST_F(CallbackSafety, AThrowingListenerIsLoggedAndTheOthersStillHear) {
    auto& slab = floor();
    auto& thrower = slab.addComponent<Recorder>();
    thrower.onBegin = [](const physics::Contact&) {
        throw std::runtime_error("boom");
    };
    // Shares the floor object with the thrower, so it hears the begin only if delivery carries on
    // past the exception.
    auto& quiet = slab.addComponent<Recorder>();
    log::ScopedLogCapture capture;
    box("box", {0.0f, 2.0f, 0.0f});
    frames(60);
    EXPECT_EQ(quiet.log, (std::vector<std::string>{"begin box"}));
    EXPECT_TRUE(capture.contains(log::Severity::Exception, "boom"));
}

TEST_F(CallbackSafety, DisabledListenersHearNothing) {
    auto& slab = floor();
    auto& listener = slab.addComponent<Recorder>();
    listener.setEnabled(false);
    box("box", {0.0f, 2.0f, 0.0f});
    frames(60);
    EXPECT_TRUE(listener.log.empty());
}

} // namespace
} // namespace engine::testing
