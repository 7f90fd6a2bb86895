// Cost of the touch manager's frame with one finger held and three subscribers to each of its
// held-frame events, with the heap allocations each iteration makes once warmed up.
#include "CorvaneTools/ToolkitTypes.h"
#include "CorvaneTools/input/FingerTouch.h"
#include "CorvaneTools/input/TouchInputHandler.h"
#include "CorvaneTools/input/TouchManager.h"
#include "CorvaneTools/input/TouchManagerSettings.h"
#include "bench/support/AllocationReport.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/EventSystem.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using climb::bench::reportAllocations;
using CorvaneTools::TouchInput::FingerTouch;
using CorvaneTools::TouchInput::TouchInputHandler;
using CorvaneTools::TouchInput::TouchManager;
using CorvaneTools::TouchInput::TouchManagerSettings;

struct Subscribers {
    float moved = 0;
    float held = 0;
    int frames = 0;
    void onMoved(FingerTouch& finger) { moved += finger.delta().x; }
    void onHeld(FingerTouch& finger) { held += finger.holdDuration; }
    void onFrame(FingerTouch&) { ++frames; }
};

// An engine with an event system (answering "over the UI") and an active touch input handler
// whose manager has three held-frame subscribers; finger 0 is down.
struct Rig {
    std::unique_ptr<engine::runtime::Engine> engine;
    Subscribers subscribers;

    Rig() {
        CorvaneTools::registerToolkitTypes();
        engine = std::make_unique<engine::runtime::Engine>(
            std::make_unique<engine::time::FixedStepClock>(1.0 / 60.0));
        auto& world = engine->world();
        world.scenes().createScene("Bench");
        world.createSceneObject("EventSystem").addComponent<engine::ui::EventSystem>();
        auto& settings = world.createDataAsset<TouchManagerSettings>();
        settings.notifyLoaded();
        engine::core::SceneObject& object = world.createSceneObject("Input");
        object.setActive(false);
        object.addComponent<TouchInputHandler>().Settings = &settings;
        object.setActive(true);

        TouchManager& manager = TouchInputHandler::TOUCH_MANAGER();
        manager.OnTouchHeld += TouchManager::TouchMoveAction(&subscribers, &Subscribers::onMoved);
        manager.OnTouchHeld += TouchManager::TouchMoveAction(&subscribers, &Subscribers::onHeld);
        manager.OnTouchHeld += TouchManager::TouchMoveAction(&subscribers, &Subscribers::onFrame);
        engine->simulatedInput().press(0, {360, 640});
        for (int i = 0; i < 8; ++i) { // warm-up: queues and lists at their working size
            step(i);
        }
    }

    // The finger slides a little every frame.
    void move(long i) {
        engine->simulatedInput().move(0, {360.0f + static_cast<float>(i % 32), 640});
    }
    void step(long i) {
        move(i);
        engine->runFrame();
    }
    // Guards against measuring a loop in which the finger's frames never reached anyone.
    void checkEveryIterationHeld(benchmark::State& state, int framesBefore) const {
        if (subscribers.frames - framesBefore != static_cast<int>(state.iterations())) {
            state.SkipWithError("the held finger did not reach the subscribers every iteration");
        }
    }
};

// The manager's processing alone: the input state folds the frame's move, then UpdateTouch().
void BM_TouchManagerHeldFinger(benchmark::State& state) {
    Rig rig;
    TouchManager& manager = TouchInputHandler::TOUCH_MANAGER();
    engine::input::InputState& input = rig.engine->input();
    long i = 0;
    const int framesBefore = rig.subscribers.frames;
    const std::size_t before = allocationCount();
    for (auto _ : state) {
        rig.move(++i);
        input.beginFrame(1.0f / 60.0f);
        manager.UpdateTouch();
    }
    reportAllocations(state, before);
    rig.checkEveryIterationHeld(state, framesBefore);
}
BENCHMARK(BM_TouchManagerHeldFinger);

// A whole engine frame around it: input sampling, the event system's hit test, the handler.
void BM_TouchFrameHeldFinger(benchmark::State& state) {
    Rig rig;
    long i = 0;
    const int framesBefore = rig.subscribers.frames;
    const std::size_t before = allocationCount();
    for (auto _ : state) {
        rig.step(++i);
    }
    reportAllocations(state, before);
    rig.checkEveryIterationHeld(state, framesBefore);
}
BENCHMARK(BM_TouchFrameHeldFinger);

} // namespace

BENCHMARK_MAIN();
