/*
 * Checks that physics steps with resting contacts, trigger crossings and moving colliders make no
 * global operator new calls once warm. A pile of 40 bodies settles on a floor while two shuttles
 * swing through a trigger gate elsewhere, and counters on the floor, bodies and gate tally the
 * callbacks. The allocation count is compared over 200 frames after a 300-frame warm-up, and the
 * tallies prove that the physics was really at work.
 */
#include "CountingAllocator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CollisionListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Time.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using engine::core::Component;
using engine::core::SceneObject;
using engine::math::Vector3;
namespace physics = engine::physics;

// Begin and end events share one tally, so a body passing through a trigger adds two.
class Counter : public Component, public physics::CollisionListener {
public:
    int events = 0;

protected:
    bool receivesFrameSteps() const override { return false; }
    void onContactBegin(const physics::Contact&) override { ++events; }
    void onContactEnd(const physics::Contact&) override { ++events; }
    void onTriggerEnter(physics::Collider&) override { ++events; }
    void onTriggerExit(physics::Collider&) override { ++events; }
};

// Moves its object back and forth along x, one full swing every 40 frames.
class Shuttle : public Component {
public:
    int frame = 0;

protected:
    void onUpdate() override {
        ++frame;
        // 0.157 is about two pi divided by 40, which gives the 40-frame swing. x runs between -3
        // and 3 and y is kept, so the object passes the gate at x = 0 twice per swing.
        float x = 3.0f * std::sin(static_cast<float>(frame) * 0.157f);
        transform().setPosition({x, transform().position().y, 0.0f});
    }
};

// Counts operator new only: Bullet allocates through its own aligned allocator (malloc), whose
// arrays and pools keep their capacity once grown.
TEST(PhysicsStepAllocation, StepsWithContactsTriggersAndMovingCollidersAllocateNothing) {
    // The clock advances 0.02 seconds per frame, matching the fixed step set below, so frames and
    // physics steps keep pace.
    engine::runtime::Engine engine(std::make_unique<engine::time::FixedStepClock>(0.02));
    engine::time::Time::setFixedDeltaTime(0.02f);
    engine.world().scenes().createScene("Alloc");
    // Declared after the engine it attaches to, so it is destroyed first.
    physics::PhysicsWorld world;
    world.attach(engine.world());

    SceneObject& floor = SceneObject::create("floor");
    floor.transform().setPosition({0.0f, -0.5f, 0.0f});
    floor.addComponent<physics::BoxCollider>(Vector3{40.0f, 1.0f, 40.0f});
    auto& floorCounter = floor.addComponent<Counter>();
    for (int i = 0; i < 40; ++i) {
        SceneObject& body = SceneObject::create("body");
        // Five columns 0.7 apart and eight rows 0.8 apart: body 7 sits in column 2, row 1, at x =
        // -8.6, y = 1.3. The pile starts well to the left of the shuttles, which turn back at x =
        // -3.
        body.transform().setPosition({(i % 5) * 0.7f - 10.0f, 0.5f + (i / 5) * 0.8f, 0.0f});
        if (i % 2 == 0) {
            body.addComponent<physics::BoxCollider>(Vector3{0.5f, 0.5f, 0.5f});
        } else {
            body.addComponent<physics::CapsuleCollider>(0.2f, 0.8f);
        }
        body.addComponent<physics::Rigidbody>();
        body.addComponent<Counter>();
    }
    // A kinematic body and a static box swinging through a trigger gate, over and over.
    SceneObject& gate = SceneObject::create("gate");
    gate.transform().setPosition({0.0f, 5.0f, 0.0f});
    gate.addComponent<physics::BoxCollider>(Vector3{1.0f, 4.0f, 4.0f}).setTrigger(true);
    auto& gateCounter = gate.addComponent<Counter>();
    SceneObject& kinematic = SceneObject::create("kinematic");
    kinematic.transform().setPosition({0.0f, 4.0f, 0.0f});
    kinematic.addComponent<physics::Rigidbody>().setKinematic(true);
    kinematic.addComponent<physics::SphereCollider>(0.3f);
    kinematic.addComponent<Shuttle>();
    SceneObject& sweeper = SceneObject::create("sweeper");
    sweeper.transform().setPosition({0.0f, 6.0f, 0.0f});
    sweeper.addComponent<physics::BoxCollider>(Vector3{0.3f, 0.3f, 0.3f});
    sweeper.addComponent<Shuttle>();

    engine.runFrames(300); // warm-up: the pile settles, containers and pools reach their size
    std::size_t before = allocationCount();
    int eventsBefore = gateCounter.events;
    engine.runFrames(200);
    EXPECT_EQ(allocationCount() - before, 0u);
    // 200 frames are five swings, so the kinematic body crosses the gate about ten times; an enter
    // and an exit each time make about 20 events. Without this check, zero allocations could
    // simply mean that nothing moved.
    EXPECT_GT(gateCounter.events - eventsBefore, 10); // the callbacks kept coming
    // Counted from the start of the run, because the pile lands on the floor during the warm-up.
    EXPECT_GT(floorCounter.events, 0);
}

} // namespace
