#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <span>
#include <utility>

namespace engine::math {

// The engine's seeded random source: xoshiro128** with splitmix-expanded seeds.
//
// The same seed yields the same sequence everywhere: integers come straight from the
// generator and floats are built with plain arithmetic (no <random> distributions, whose
// results differ between standard libraries).
//
// Use an instance for anything that must replay (level generation, shuffles); shared() is the
// process-wide default for casual randomness.
class Random {
public:
    static constexpr std::uint32_t kDefaultSeed = 0x5EED1234u;

    struct State {
        std::uint32_t s[4] = {};
        constexpr bool operator==(const State&) const = default;
    };

    explicit Random(std::uint32_t seedValue = kDefaultSeed) { seed(seedValue); }

    static Random& shared();
    static void seedShared(std::uint32_t seed) { shared().seed(seed); }

    void seed(std::uint32_t seedValue);
    State state() const { return state_; }
    // Restores a state previously returned by state().
    void setState(const State& state) { state_ = state; }

    // Next raw 32-bit output.
    std::uint32_t nextUInt();
    // Uniform in [0, 1], both ends included.
    float value();
    // Uniform between a and b inclusive, in either order.
    float range(float a, float b);
    // Uniform integer in [min, maxExclusive); min when maxExclusive <= min.
    int range(int min, int maxExclusive);
    // True with probability p.
    bool chance(float p) { return value() < p; }

    // Uniform point inside / on the unit sphere and inside the unit circle.
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();
    Vector2 insideUnitCircle();
    // Uniformly distributed rotation.
    Quaternion rotation();

    // Fisher-Yates shuffle.
    template <typename T> void shuffle(std::span<T> items) {
        for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
            const int j = range(0, i + 1);
            std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
        }
    }

private:
    State state_;
};

} // namespace engine::math
