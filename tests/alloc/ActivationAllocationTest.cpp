#include "CountingAllocator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/object/Ref.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

namespace {

using engine::core::Component;
using engine::core::SceneObject;

// Switches another object along with its own, so activation passes nest.
class Follower : public Component {
public:
    engine::object::Ref<SceneObject> other;

protected:
    void onEnable() override {
        if (other) {
            other->setActive(true);
        }
    }
    void onDisable() override {
        if (other) {
            other->setActive(false);
        }
    }
};

// What a pool does with every instance it hands out and takes back.
TEST(ActivationAllocation, SwitchingAndReparentingObjectsAllocatesNothingOnceWarm) {
    engine::runtime::Engine engine;
    engine.world().scenes().createScene("Alloc");
    SceneObject& first = SceneObject::create("first");
    SceneObject& second = SceneObject::create("second");
    SceneObject& moving = SceneObject::create("moving");
    SceneObject::create("child").transform().setParent(&moving.transform());
    moving.addComponent<Follower>().other = &SceneObject::create("other");

    auto cycle = [&] {
        for (int i = 0; i < 50; ++i) {
            moving.setActive(false);
            moving.transform().setParent(i % 2 ? &first.transform() : &second.transform());
            moving.setActive(true);
            moving.transform().setParent(nullptr);
        }
        engine.runFrame();
    };
    cycle(); // warm-up: scratch lists and children lists reach their working size
    const std::size_t before = allocationCount();
    for (int i = 0; i < 10; ++i) {
        cycle();
    }
    EXPECT_EQ(allocationCount() - before, 0u);
}

} // namespace
