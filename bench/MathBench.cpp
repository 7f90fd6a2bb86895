// Per-frame math hot paths: rotations, matrix products and inverses, noise and random draws.

#include "engine/math/Curve.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Perlin.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine::math;

void quaternionRotateVector(benchmark::State& state) {
    const Quaternion q = Quaternion::euler(10, 20, 30);
    Vector3 v{1, 2, 3};
    for (auto _ : state) {
        // The result feeds the next turn, so the iterations form a dependent chain; a rotation
        // keeps the length, so the vector stays bounded.
        v = q * v;
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(quaternionRotateVector);

void quaternionEulerRoundTrip(benchmark::State& state) {
    Vector3 angles{10, 20, 30};
    for (auto _ : state) {
        // Times both conversions together, each pass starting from the angles the last one
        // produced.
        angles = Quaternion::euler(angles).eulerAngles();
        benchmark::DoNotOptimize(angles);
    }
}
BENCHMARK(quaternionEulerRoundTrip);

void quaternionSlerp(benchmark::State& state) {
    const Quaternion a = Quaternion::euler(0, 10, 0);
    const Quaternion b = Quaternion::euler(40, 100, 5);
    float t = 0.0f;
    for (auto _ : state) {
        // The test looks at the previous value, so t climbs by 0.001 from 0 to slightly past 1
        // before it restarts, about a thousand iterations per sweep.
        t = t > 1.0f ? 0.0f : t + 0.001f;
        benchmark::DoNotOptimize(Quaternion::slerp(a, b, t));
    }
}
BENCHMARK(quaternionSlerp);

void matrixTrsMultiply(benchmark::State& state) {
    const Matrix4x4 parent = Matrix4x4::trs({1, 2, 3}, Quaternion::euler(5, 6, 7), {2, 2, 2});
    const Quaternion rotation = Quaternion::euler(10, 20, 30);
    for (auto _ : state) {
        // Built inside the loop on purpose: the time covers composing the local matrix as well as
        // the product, while the parent is prepared once.
        const Matrix4x4 local = Matrix4x4::trs({4, 5, 6}, rotation, Vector3::one);
        benchmark::DoNotOptimize(parent * local);
    }
}
BENCHMARK(matrixTrsMultiply);

void matrixInverse(benchmark::State& state) {
    Matrix4x4 m = Matrix4x4::trs({1, 2, 3}, Quaternion::euler(5, 6, 7), {2, 3, 4});
    for (auto _ : state) {
        // Inverting twice gives the start matrix back, so m alternates between two values apart
        // from rounding. The scales must be non-zero for an inverse to exist.
        m = m.inverse();
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(matrixInverse);

void perlinNoise2D(benchmark::State& state) {
    float x = 0.0f;
    for (auto _ : state) {
        // Small steps visit many points: x needs about 77 iterations to advance by 1, and y, at
        // 0.7 of x, about 110.
        x += 0.013f;
        benchmark::DoNotOptimize(Perlin::noise(x, x * 0.7f));
    }
}
BENCHMARK(perlinNoise2D);

void randomValue(benchmark::State& state) {
    // A fixed seed makes every run draw the same sequence.
    Random random(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(random.value());
    }
}
BENCHMARK(randomValue);

void randomIntRange(benchmark::State& state) {
    Random random(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(random.range(0, 37));
    }
}
BENCHMARK(randomIntRange);

void curveEvaluate(benchmark::State& state) {
    Curve curve;
    // The benchmark argument is the number of keys. With 4, they sit at times 0, 1, 2 and 3 with
    // values 0, 1, 2 and 0.
    for (int i = 0; i < state.range(0); ++i) {
        curve.addKey(static_cast<float>(i), static_cast<float>(i % 3));
    }
    float t = 0.0f;
    const float end = curve.endTime();
    for (auto _ : state) {
        t = t > end ? 0.0f : t + 0.01f;
        benchmark::DoNotOptimize(curve.evaluate(t));
    }
}
BENCHMARK(curveEvaluate)->Arg(4)->Arg(64);

} // namespace

BENCHMARK_MAIN();
