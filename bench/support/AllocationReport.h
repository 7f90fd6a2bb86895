#pragma once

// Benchmarks that must not allocate link tests/alloc/CountingAllocator.cpp (bench/CMakeLists.txt)
// and report what their measured loop allocated.
#include "tests/alloc/CountingAllocator.h"

#include <benchmark/benchmark.h>

namespace climb::bench {

// Records the loop's allocations per iteration and fails the benchmark when there were any.
inline void reportAllocations(benchmark::State& state, std::size_t before) {
    const double perIteration =
        static_cast<double>(allocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["allocs/iter"] = perIteration;
    if (perIteration > 0) {
        state.SkipWithError("the measured loop allocated");
    }
}

} // namespace climb::bench
