#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"

#include <benchmark/benchmark.h>

using engine::routine::FrameTimes;
using engine::routine::Routine;
using engine::routine::RoutineScheduler;
using engine::routine::Wait;

namespace {

Routine everyFrame(int& resumes) {
    for (;;) {
        co_await Wait::nextFrame();
        ++resumes;
    }
}

Routine untilFlag(const bool& flag, int& resumes) {
    for (;;) {
        co_await Wait::until([&flag] { return flag; });
        ++resumes;
    }
}

Routine shortRoutine(int& runs) {
    ++runs;
    co_return;
}

Routine oneFrame(int& runs) {
    co_await Wait::nextFrame();
    ++runs;
}

FrameTimes advance(FrameTimes t) {
    t.frame += 1;
    t.gameTime += 1.0 / 60.0;
    t.realTime += 1.0 / 60.0;
    return t;
}

// The routine pass with N routines that all resume every frame.
void BM_TickNextFrame(benchmark::State& state) {
    RoutineScheduler scheduler;
    int resumes = 0;
    for (int i = 0; i < state.range(0); ++i) {
        scheduler.start(everyFrame(resumes));
    }
    FrameTimes times;
    for (auto _ : state) {
        times = advance(times);
        scheduler.tick(times);
    }
    benchmark::DoNotOptimize(resumes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TickNextFrame)->Arg(100)->Arg(1000);

// The routine pass with N routines polling a condition that stays false: the cost of waiting.
void BM_TickUntilFalse(benchmark::State& state) {
    RoutineScheduler scheduler;
    const bool flag = false;
    int resumes = 0;
    for (int i = 0; i < state.range(0); ++i) {
        scheduler.start(untilFlag(flag, resumes));
    }
    FrameTimes times;
    for (auto _ : state) {
        times = advance(times);
        scheduler.tick(times);
    }
    benchmark::DoNotOptimize(resumes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TickUntilFalse)->Arg(100);

// Start of a routine that ends inside start: frame from the pool, slot, run, destroy.
void BM_StartFinishShort(benchmark::State& state) {
    RoutineScheduler scheduler;
    int runs = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scheduler.start(shortRoutine(runs)));
    }
    benchmark::DoNotOptimize(runs);
}
BENCHMARK(BM_StartFinishShort);

// Start of a routine that waits one frame, then the tick that ends it.
void BM_StartWaitFinish(benchmark::State& state) {
    RoutineScheduler scheduler;
    int runs = 0;
    FrameTimes times;
    for (auto _ : state) {
        scheduler.start(oneFrame(runs));
        times = advance(times);
        scheduler.tick(times);
    }
    benchmark::DoNotOptimize(runs);
}
BENCHMARK(BM_StartWaitFinish);

} // namespace

BENCHMARK_MAIN();
