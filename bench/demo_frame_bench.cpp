// Cost of one headless frame of the presentation demo (bodies, particles, blend shapes, a
// canvas with a fading panel): what a bot or test run pays per frame with nothing drawing.
#include "demo/DemoComponents.h"
#include "engine/EngineTypes.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockSource.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>

namespace {

void BM_HeadlessPresentationDemoFrame(benchmark::State& state) {
    engine::device::Application::setHeadless(true);
    engine::registerEngineTypes();
    demo::registerDemoTypes();
    engine::device::Screen::setSize(720, 1280);
    // The headless runner's fixed step: a physics step every frame.
    engine::runtime::Engine engine(std::make_unique<engine::time::FixedStepClock>(1.0 / 60.0));
    engine.useAssets(CLIMB_SOURCE_DIR "/assets");
    auto load = engine.world().scenes().loadSceneAsync("PresentationDemo");
    // Past the loading and the first bodies' fall.
    engine.runFrames(120);
    if (!load->isDone() || load->failed()) {
        throw std::runtime_error("the presentation demo did not load");
    }
    for (auto _ : state) {
        engine.runFrame();
    }
    engine::device::Screen::reset();
}
BENCHMARK(BM_HeadlessPresentationDemoFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
