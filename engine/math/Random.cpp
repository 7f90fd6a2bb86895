#include "engine/math/Random.h"

#include <algorithm>
#include <cmath>

// Keep float results bit-identical across compilers: no fused multiply-add contraction.
// (GCC in ISO C++ mode already defaults to -ffp-contract=off; clang needs telling.)
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif

namespace engine::math {

namespace {

constexpr std::uint32_t rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// SplitMix64 step, used only to spread a 32-bit seed over the 128-bit state.
std::uint64_t splitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

Random& Random::shared() {
    static Random instance;
    return instance;
}

void Random::seed(std::uint32_t seedValue) {
    std::uint64_t x = seedValue;
    const std::uint64_t a = splitMix(x);
    const std::uint64_t b = splitMix(x);
    state_.s[0] = static_cast<std::uint32_t>(a);
    state_.s[1] = static_cast<std::uint32_t>(a >> 32);
    state_.s[2] = static_cast<std::uint32_t>(b);
    state_.s[3] = static_cast<std::uint32_t>(b >> 32);
    if ((state_.s[0] | state_.s[1] | state_.s[2] | state_.s[3]) == 0) {
        state_.s[0] = 1; // the all-zero state would only ever produce zeros
    }
}

std::uint32_t Random::nextUInt() {
    std::uint32_t* s = state_.s;
    const std::uint32_t result = rotl(s[1] * 5u, 7) * 9u;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 11);
    return result;
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps: every step exact in float, both 0 and 1 reachable.
    return static_cast<float>(nextUInt() >> 8) / 16777215.0f;
}

float Random::range(float a, float b) {
    const float t = value();
    const float result = a * (1.0f - t) + b * t;
    return std::clamp(result, std::min(a, b), std::max(a, b));
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Lemire's multiply-and-reject: unbiased and usually a single draw.
    std::uint64_t product = std::uint64_t{nextUInt()} * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = std::uint64_t{nextUInt()} * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(product >> 32));
}

Vector3 Random::insideUnitSphere() {
    // Rejection from the cube keeps to exactly rounded operations (no sin/cos).
    while (true) {
        const Vector3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) {
            return p;
        }
    }
}

Vector3 Random::onUnitSphere() {
    while (true) {
        const Vector3 p = insideUnitSphere();
        const float sqrLength = p.sqrMagnitude();
        if (sqrLength > 1e-6f) {
            return p / std::sqrt(sqrLength);
        }
    }
}

Vector2 Random::insideUnitCircle() {
    while (true) {
        const Vector2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) {
            return p;
        }
    }
}

Quaternion Random::rotation() {
    // A uniform point on the 4D unit sphere is a uniform rotation.
    while (true) {
        const Quaternion q{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f),
                           range(-1.0f, 1.0f)};
        const float sqrLength = Quaternion::dot(q, q);
        if (sqrLength <= 1.0f && sqrLength > 1e-6f) {
            const float length = std::sqrt(sqrLength);
            return {q.x / length, q.y / length, q.z / length, q.w / length};
        }
    }
}

} // namespace engine::math
