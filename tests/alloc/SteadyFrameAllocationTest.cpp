/*
 * Checks that a warmed-up engine gets through 120 frames without adding to the allocation count. A
 * thousand Busy components update each frame; the first 200 also carry a looping scale tween, and
 * the first 100 of those run a routine as well. The count has to be read after the warm-up frames,
 * because only the difference between the two readings is tested.
 */
#include "CountingAllocator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/Wait.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

namespace {

using engine::core::Component;
using engine::core::SceneObject;
using engine::routine::Routine;
using engine::routine::Wait;

class Busy : public Component {
public:
    int frames = 0;
    // Never returns, so the routine keeps cycling through all three kinds of wait for the whole
    // test.
    Routine loop() {
        for (;;) {
            co_await Wait::nextFrame();
            co_await Wait::seconds(0.05f);
            co_await Wait::until([this] { return frames % 2 == 0; });
        }
    }

protected:
    void onUpdate() override {
        ++frames;
        transform().setLocalPosition({static_cast<float>(frames), 0, 0});
    }
};

TEST(SteadyFrameAllocation, AFrameOfComponentsRoutinesAndTweensAllocatesNothing) {
    engine::runtime::Engine engine;
    engine.tweens().setCapacity(200, 125);
    engine.world().scenes().createScene("Alloc");
    for (int i = 0; i < 1000; ++i) {
        auto& busy = SceneObject::create("busy").addComponent<Busy>();
        if (i < 100) {
            busy.startRoutine(busy.loop());
        }
        if (i < 200) {
            engine::tween::Tweens::scale(busy.transform(), {2, 2, 2}, 0.5f)
                .loops(-1, engine::tween::LoopType::Yoyo)
                .ease(engine::tween::Ease::OutBack);
        }
    }
    engine.runFrames(30); // warm-up: starts, first waits, container growth
    std::size_t before = allocationCount();
    engine.runFrames(120);
    EXPECT_EQ(allocationCount() - before, 0u);
}

} // namespace
