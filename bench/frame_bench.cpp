// Whole-frame cost of the engine's frame loop with many components.
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public engine::core::Component {
public:
    float angle = 0.0f;

protected:
    void onUpdate() override { angle += 1.0f; }
    // Run after onUpdate(), this takes the angle from a to (a + 1) / 2 per frame: 0, 0.5, 0.75 and
    // on towards 1, so it stays bounded however long the run.
    void onLateUpdate() override { angle *= 0.5f; }
};

void BM_FrameOf1000Components(benchmark::State& state) {
    engine::runtime::Engine engine;
    engine.world().scenes().createScene("Bench");
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        engine::core::SceneObject::create("spinner").addComponent<Spinner>();
    }
    // Keeps the new components' first frames out of the timing.
    engine.runFrames(2);
    for (auto _ : state) {
        engine.runFrame();
    }
    // Items are components, so the rate reads as components per second.
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_FrameOf1000Components)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
