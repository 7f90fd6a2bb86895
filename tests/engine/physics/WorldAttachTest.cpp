/*
 * Checks how a physics world and an engine find and let go of each other. The link is the engine
 * world's stepPhysics hook: a first body makes a world that fills it, an attached world takes over
 * the bodies already there, and a hook set by someone else is respected. Running frames and
 * watching a box fall shows that the hook really drives the simulation.
 */
#include "engine/core/SceneManager.h"
#include "engine/log/LogCapture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>
#include <memory>

namespace engine::testing {
namespace {

using physics::PhysicsWorld;
using physics::Rigidbody;

// A bare engine, without the fixture's world.
class WorldAttach : public ::testing::Test {
protected:
    // The clock and the fixed time step are given the same length, 0.02, so that frames and
    // physics steps keep pace.
    WorldAttach() : engine_(std::make_unique<time::FixedStepClock>(0.02)) {
        time::Time::setFixedDeltaTime(0.02f);
        engine_.world().scenes().createScene("Test");
    }

    Rigidbody& fallingBox() {
        auto& object = core::SceneObject::create("box");
        object.transform().setPosition({0.0f, 10.0f, 0.0f});
        object.addComponent<physics::BoxCollider>();
        return object.addComponent<Rigidbody>();
    }

    runtime::Engine engine_;
};

TEST_F(WorldAttach, TheFirstBodyCreatesAWorldTheEngineOwns) {
    EXPECT_EQ(PhysicsWorld::currentOrNull(), nullptr);
    Rigidbody& body = fallingBox();
    PhysicsWorld* world = PhysicsWorld::currentOrNull();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->host(), &engine_.world());
    EXPECT_TRUE(static_cast<bool>(engine_.world().stepPhysics));
    EXPECT_EQ(world->bodyCount(), 1);
    EXPECT_EQ(world->colliderCount(), 1);
    engine_.runFrames(10);
    EXPECT_LT(body.transform().position().y, 10.0f);
    EXPECT_EQ(&PhysicsWorld::current(), world);
}

TEST_F(WorldAttach, AttachingAWorldTakesOverTheBodiesOfTheEngine) {
    // Made before the attach, so the body already sits in the world created for it and has to be
    // moved over.
    Rigidbody& body = fallingBox();
    PhysicsWorld mine;
    mine.attach(engine_.world());
    EXPECT_EQ(PhysicsWorld::currentOrNull(), &mine);
    EXPECT_EQ(mine.bodyCount(), 1);
    EXPECT_EQ(mine.colliderCount(), 1);
    EXPECT_TRUE(body.isInSimulation());
    engine_.runFrames(10);
    EXPECT_LT(body.transform().position().y, 10.0f);
    mine.detach();
    EXPECT_FALSE(static_cast<bool>(engine_.world().stepPhysics));
    EXPECT_EQ(mine.host(), nullptr);
}

TEST_F(WorldAttach, DestroyingAWorldLeavesItsComponentsOutUntilTheyAreEnabledAgain) {
    // Declared outside the block because the body belongs to the scene and outlives the physics
    // world.
    Rigidbody* body = nullptr;
    {
        PhysicsWorld mine;
        mine.attach(engine_.world());
        body = &fallingBox();
        EXPECT_TRUE(body->isInSimulation());
    }
    EXPECT_FALSE(body->isInSimulation());
    EXPECT_EQ(PhysicsWorld::currentOrNull(), nullptr);
    engine_.runFrames(2); // the leftover hook steps nothing
    // Enabling registers the body again. With no world left, that has to create a new one, as a
    // first body does.
    body->setEnabled(false);
    body->setEnabled(true);
    EXPECT_TRUE(body->isInSimulation());
    ASSERT_NE(PhysicsWorld::currentOrNull(), nullptr);
}

TEST_F(WorldAttach, AForeignStepHookIsNotReplaced) {
    int calls = 0;
    // Set before any body exists, so the first attempt to create a world finds the hook occupied.
    engine_.world().stepPhysics = [&](float) {
        ++calls;
    };
    log::ScopedLogCapture capture;
    fallingBox();
    // Adding the components logs the exception and carries on, while asking for the world
    // directly, as below, throws it.
    EXPECT_TRUE(capture.contains(log::Severity::Exception, "physics step hook is taken"));
    EXPECT_THROW(PhysicsWorld::current(), std::logic_error);
    engine_.runFrames(1);
    // One frame, one call: the foreign hook is still in place.
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace engine::testing
