// Cost of sampling one frame of input: a few fingers dragging plus mouse and key traffic.
#include "engine/input/InputState.h"
#include "engine/input/SimulatedInput.h"

#include <benchmark/benchmark.h>

namespace {

using engine::input::InputState;
using engine::input::Key;
using engine::input::SimulatedInput;

// Two timed loops drive an InputState through the SimulatedInput built on it: events go in first,
// then beginFrame samples them, so a timed iteration covers both steps. Fingers pressed before the
// first loop are never released and only move, whereas the second loop sends a complete tap each
// time.
void BM_BeginFrameWithDraggingFingers(benchmark::State& state) {
    InputState input;
    SimulatedInput simulated(input);
    const int fingers = static_cast<int>(state.range(0));
    for (int f = 0; f < fingers; ++f) {
        simulated.press(f, {static_cast<float>(f), 0.0f});
    }
    float y = 0.0f;
    for (auto _ : state) {
        y += 1.0f;
        for (int f = 0; f < fingers; ++f) {
            simulated.move(f, {static_cast<float>(f), y});
        }
        simulated.mouseMove({y, y});
        simulated.keyDown(Key::Space);
        simulated.keyUp(Key::Space);
        input.beginFrame(1.0f / 60.0f);
        benchmark::DoNotOptimize(input.touches().data());
    }
    // Counts events rather than frames: one move per finger plus the mouse move, key down and key
    // up, so 1 finger gives 4 items per iteration.
    state.SetItemsProcessed(state.iterations() * (fingers + 3));
}
BENCHMARK(BM_BeginFrameWithDraggingFingers)->Arg(1)->Arg(InputState::kMaxTouches);

void BM_TapEveryFrame(benchmark::State& state) {
    InputState input;
    SimulatedInput simulated(input);
    for (auto _ : state) {
        simulated.tap(0, {100.0f, 100.0f});
        // Two frames follow each tap, so the reported time is for a pair of beginFrame calls, not
        // one.
        input.beginFrame(1.0f / 60.0f);
        input.beginFrame(1.0f / 60.0f);
        benchmark::DoNotOptimize(input.touchCount());
    }
}
BENCHMARK(BM_TapEveryFrame);

} // namespace

BENCHMARK_MAIN();
