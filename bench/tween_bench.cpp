// Tween pass costs at the game's load (200 tweens, 125 sequences reserved), with a count of
// heap allocations per iteration: this binary replaces operator new to count them.

#include "engine/math/Vector3.h"
#include "engine/tween/TweenManager.h"

#include <array>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>

namespace {

// Counts calls to operator new across the whole process. Deletes leave it alone, so the difference
// between two readings is the number of allocations made in between, freed or not.
std::atomic<long long> gAllocations{0};

} // namespace

// Kept out of line so the compiler pairs new with delete rather than with malloc/free.
[[gnu::noinline]] void* operator new(std::size_t size) {
    // Relaxed order is enough because only the total matters; no other data is published through
    // this counter.
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhaustion here, while operator new must
    // return a non-null pointer even for size 0. Hence the one-byte request.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    // Forwards to the single-object form, so an array allocation is counted once.
    return ::operator new(size);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
// The sized forms have to be replaced too: the compiler may call them for types of known size, and
// each block came from malloc, so it must end in free.
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using engine::math::Vector3;
using engine::tween::Ease;
using engine::tween::kEaseCount;
using engine::tween::kInfiniteLoops;
using engine::tween::LoopType;
using engine::tween::TweenHandle;
using engine::tween::TweenManager;

constexpr int kTweens = 200;

// The tweens' getters and setters hold a reference to this object and index into it, so it must
// stay in place while a manager is being updated.
struct Scene {
    std::array<float, kTweens> values{};
    std::array<Vector3, kTweens> positions{};
    int updates = 0;
};

// Eases cycle through all of them (worst case for branch prediction) or stay on one.
Ease easeFor(int i, bool mixed) {
    return mixed ? static_cast<Ease>(i % kEaseCount) : Ease::OutQuad;
}

void addFloatTween(TweenManager& tweens, Scene& scene, int i, bool mixed) {
    tweens
        .to<float>([&scene, i] { return scene.values[i]; },
                   [&scene, i](float v) { scene.values[i] = v; }, 10.0f, 1.0f + 0.01f * i)
        .ease(easeFor(i, mixed))
        .loops(kInfiniteLoops, LoopType::Yoyo)
        .target(static_cast<engine::tween::TargetId>(i + 1))
        .onUpdate([&scene] { ++scene.updates; });
}

// Uses the same staggering as the floats but sets no target and no update callback, so the float
// and vector modes differ in more than the value type.
void addVectorTween(TweenManager& tweens, Scene& scene, int i, bool mixed) {
    tweens
        .to<Vector3>([&scene, i] { return scene.positions[i]; },
                     [&scene, i](const Vector3& v) { scene.positions[i] = v; },
                     Vector3{1.0f, 2.0f, 3.0f}, 1.0f + 0.01f * i)
        .ease(easeFor(i, mixed))
        .loops(kInfiniteLoops, LoopType::Yoyo);
}

// Reports every target as alive. The ids given to the float tweens are plain numbers with no
// object behind them.
bool alwaysAlive(engine::tween::TargetId) {
    return true;
}

// The caller must take its first reading after any setup it wants left out, and call this after
// the loop, when iterations() is final. Ten allocations over 1000 iterations show as 0.01.
void reportAllocations(benchmark::State& state, long long before) {
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(gAllocations.load() - before) /
                           static_cast<double>(state.iterations()));
}

// One tween pass over 200 running tweens. Arg 0: 0 = floats, 1 = Vector3, 2 = half of each;
// arg 1: 1 = every ease interleaved, 0 = all OutQuad.
void BM_UpdateRunningTweens(benchmark::State& state) {
    TweenManager tweens;
    tweens.setCapacity(200, 125);
    tweens.setLivenessProbe(&alwaysAlive);
    Scene scene;
    const auto mode = state.range(0);
    const bool mixed = state.range(1) != 0;
    for (int i = 0; i < kTweens; ++i) {
        // In mode 2 the odd indices become vectors: 100 of each kind, interleaved rather than in
        // two blocks.
        const bool vector = mode == 1 || (mode == 2 && i % 2 == 1);
        vector ? addVectorTween(tweens, scene, i, mixed) : addFloatTween(tweens, scene, i, mixed);
    }
    tweens.update(0.0f, 0.0f); // start them all
    // Read after creation and the first pass, so what those allocate is left out of the result.
    const long long before = gAllocations.load();
    for (auto _ : state) {
        // At 0.016 s a pass, tween 0 ends its first leg in pass 63 (62.5 steps) and tween 199 in
        // pass 187, so longer runs include loop turns as well as plain interpolation.
        tweens.update(0.016f, 0.016f);
        benchmark::DoNotOptimize(scene.values.data());
        benchmark::DoNotOptimize(scene.positions.data());
    }
    reportAllocations(state, before);
    // Makes the reported rate tweens per second rather than passes per second.
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_UpdateRunningTweens)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"float0_vec1_both2", "allEases"});

// One tween pass over 125 sequences of two children and a callback each.
void BM_UpdateSequences(benchmark::State& state) {
    TweenManager tweens;
    // The 125 sequences own two tweens each, so 250 tweens have to fit in the 400 reserved.
    tweens.setCapacity(400, 125);
    std::array<float, 250> values{};
    int calls = 0;
    for (int i = 0; i < 125; ++i) {
        // Capturing these references binds the lambdas to the array elements, not to the loop's
        // local names, so they stay valid after the iteration ends. Sequence 3 uses values[6] and
        // values[7].
        float& a = values[2 * i];
        float& b = values[2 * i + 1];
        tweens.sequence()
            .append(tweens.to<float>([&a] { return a; }, [&a](float v) { a = v; }, 1.0f, 0.5f))
            .join(tweens.to<float>([&b] { return b; }, [&b](float v) { b = v; }, 1.0f, 0.7f))
            .appendCallback([&calls] { ++calls; })
            .loops(kInfiniteLoops, LoopType::Yoyo);
    }
    tweens.update(0.0f, 0.0f);
    const long long before = gAllocations.load();
    for (auto _ : state) {
        tweens.update(0.016f, 0.016f);
        benchmark::DoNotOptimize(values.data());
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_UpdateSequences);

// Create 200 tweens, then kill them all: the churn of a busy frame.
void BM_CreateAndKill200(benchmark::State& state) {
    TweenManager tweens;
    tweens.setCapacity(200, 125);
    Scene scene;
    std::array<TweenHandle, kTweens> handles{};
    // Read before any tween exists, so creation is part of the count here. A one-off allocation in
    // the first iteration is spread over all of them.
    const long long before = gAllocations.load();
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) {
            handles[i] = tweens
                             .to<float>([&scene, i] { return scene.values[i]; },
                                        [&scene, i](float v) { scene.values[i] = v; }, 1.0f, 0.5f)
                             .ease(Ease::OutQuad)
                             .onComplete([&scene] { ++scene.updates; });
        }
        for (const TweenHandle h : handles) {
            tweens.kill(h);
        }
        tweens.update(0.0f, 0.0f); // compacts the active list
    }
    reportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_CreateAndKill200);

// Create 200 tweens and let one pass run them to completion.
void BM_CreateAndComplete200(benchmark::State& state) {
    TweenManager tweens;
    tweens.setCapacity(200, 125);
    Scene scene;
    // As in the kill benchmark, the count covers creating the tweens as well as running them.
    const long long before = gAllocations.load();
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) {
            tweens
                .to<float>([&scene, i] { return scene.values[i]; },
                           [&scene, i](float v) { scene.values[i] = v; }, 1.0f, 0.5f)
                .onComplete([&scene] { ++scene.updates; });
        }
        // One step of 1.0 s exceeds the 0.5 s duration, so each tween passes its end in this
        // single update and the next iteration begins with a new set.
        tweens.update(1.0f, 1.0f);
    }
    reportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_CreateAndComplete200);

} // namespace

BENCHMARK_MAIN();
