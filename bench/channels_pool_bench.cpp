// Costs of an event channel raise and of a pool take-and-give-back, with the heap
// allocations each iteration makes once warmed up.
#include "CorvaneTools/ToolkitTypes.h"
#include "CorvaneTools/pool/Dreskel.h"
#include "_Game/Scripts/Events/FloatEventListener.h"
#include "_Game/Scripts/Events/FloatEventSO.h"
#include "_Game/Scripts/GameTypes.h"
#include "bench/support/AllocationReport.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/runtime/Engine.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

using climb::bench::reportAllocations;
using engine::core::SceneObject;

// The target of the listeners' bound calls.
class Climber : public engine::core::Component {
public:
    CLIMB_REFLECTED(Climber) {
        type.base<engine::core::Component>().method("OnHold", &Climber::OnHold, {"power"});
    }
    void OnHold(float power) { total += power; }
    float total = 0;

protected:
    bool receivesFrameSteps() const override { return false; }
};

class Spark : public engine::core::Component {
public:
    CLIMB_REFLECTED(Spark) { type.base<engine::core::Component>(); }
};

std::unique_ptr<engine::runtime::Engine> makeEngine() {
    registerGameTypes();
    CorvaneTools::registerToolkitTypes();
    engine::reflect::registerTypes<Climber, Spark>();
    auto engine = std::make_unique<engine::runtime::Engine>(
        std::make_unique<engine::time::FixedStepClock>(1.0 / 60.0));
    engine->world().scenes().createScene("Bench");
    return engine;
}

// One float channel, six listeners, each bound to a climber's operation with the raised value.
void BM_ChannelRaiseToSixListeners(benchmark::State& state) {
    auto engine = makeEngine();
    auto& world = engine->world();
    auto& channel = world.createDataAsset<FloatEventSO>();
    channel.notifyLoaded();
    Climber& climber = world.createSceneObject("Climber").addComponent<Climber>();
    for (int i = 0; i < 6; ++i) {
        SceneObject& object = world.createSceneObject("Listener " + std::to_string(i));
        object.setActive(false);
        auto& listener = object.addComponent<FloatEventListener>();
        listener.Event = &channel;
        listener.Response.addDynamicCall(climber.id(), "OnHold");
        object.setActive(true);
    }
    channel.Raise(0.5f); // warm-up

    const std::size_t before = allocationCount();
    for (auto _ : state) {
        channel.Raise(0.5f);
    }
    reportAllocations(state, before);
    benchmark::DoNotOptimize(climber.total);
}
BENCHMARK(BM_ChannelRaiseToSixListeners);

// Take one instance of a prepared pool (a scene object with a child) at a pose under a parent
// and give it straight back.
void BM_PoolTakeAndGiveBack(benchmark::State& state) {
    using CorvaneTools::Dreskel::Dreskel;
    auto engine = makeEngine();
    auto& world = engine->world();
    SceneObject& original = world.createSceneObject("Spark");
    world.createSceneObject("Glow", nullptr, &original.transform());
    Spark& spark = original.addComponent<Spark>();
    SceneObject& parent = world.createSceneObject("Ladder");
    Dreskel::SetPoolSize(spark, 4);
    for (int i = 0; i < 8; ++i) { // warm-up: every container at its working size
        Dreskel::Destroy(Dreskel::Instantiate(spark, {0, 1, 0}, {}, &parent.transform()));
        world.runStartPass();
    }

    const std::size_t before = allocationCount();
    float height = 0;
    for (auto _ : state) {
        height += 0.25f;
        Spark& taken = Dreskel::Instantiate(
            spark, {0, height, 0}, engine::math::Quaternion::identity, &parent.transform());
        Dreskel::Destroy(taken);
        // As at every frame, the start pass empties the list of components waiting for their
        // first step, which every wake-up of a never-started instance joins.
        world.runStartPass();
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_PoolTakeAndGiveBack);

} // namespace

BENCHMARK_MAIN();
