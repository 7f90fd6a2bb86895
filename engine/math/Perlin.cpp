#include "engine/math/Perlin.h"

#include "engine/math/MathUtil.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace engine::math {

namespace {

// Permutation of 0..255 built at compile time by a Fisher-Yates shuffle driven by a fixed
// xorshift sequence, then doubled so lookups never need to wrap.
constexpr std::array<std::uint8_t, 512> makePermutation() {
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) {
        p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    }
    std::uint32_t state = 0x9E3779B9u;
    for (int i = 255; i > 0; --i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const auto j = static_cast<std::size_t>(state % static_cast<std::uint32_t>(i + 1));
        const std::uint8_t swap = p[static_cast<std::size_t>(i)];
        p[static_cast<std::size_t>(i)] = p[j];
        p[j] = swap;
    }
    std::array<std::uint8_t, 512> doubled{};
    for (std::size_t i = 0; i < 512; ++i) {
        doubled[i] = p[i & 255];
    }
    return doubled;
}

constexpr std::array<std::uint8_t, 512> kPermutation = makePermutation();

int hash(int i) {
    return kPermutation[static_cast<std::size_t>(i)];
}

float fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// Lattice cell index in [0, 256) of a floored coordinate; safe for any finite input.
int cellOf(float floored) {
    if (std::fabs(floored) < 1e9f) {
        return static_cast<int>(floored) & 255; // two's complement: also right for negatives
    }
    float cell = std::fmod(floored, 256.0f);
    if (cell < 0.0f) {
        cell += 256.0f;
    }
    return static_cast<int>(cell) & 255;
}

// Dot product of one of eight gradient directions with the offset (x, y).
float gradient(int h, float x, float y) {
    switch (h & 7) {
    case 0:
        return x + y;
    case 1:
        return -x + y;
    case 2:
        return x - y;
    case 3:
        return -x - y;
    case 4:
        return x;
    case 5:
        return -x;
    case 6:
        return y;
    default:
        return -y;
    }
}

// Slope in [-8, 8] (never 0) times the offset.
float gradient(int h, float x) {
    const float slope = static_cast<float>(1 + (h & 7));
    return (h & 8) != 0 ? -slope * x : slope * x;
}

} // namespace

float Perlin::noise(float x, float y) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int xi = cellOf(fx);
    const int yi = cellOf(fy);
    const float dx = x - fx;
    const float dy = y - fy;
    const float u = fade(dx);
    const float v = fade(dy);

    const int a = hash(xi) + yi;
    const int b = hash(xi + 1) + yi;
    const float n00 = gradient(hash(a), dx, dy);
    const float n10 = gradient(hash(b), dx - 1.0f, dy);
    const float n01 = gradient(hash(a + 1), dx, dy - 1.0f);
    const float n11 = gradient(hash(b + 1), dx - 1.0f, dy - 1.0f);
    const float n = lerpUnclamped(lerpUnclamped(n00, n10, u), lerpUnclamped(n01, n11, u), v);
    // With these gradients |n| stays below 1.
    return clamp01((n + 1.0f) * 0.5f);
}

float Perlin::noise(float x) {
    const float fx = std::floor(x);
    const int xi = cellOf(fx);
    const float dx = x - fx;
    const float n =
        lerpUnclamped(gradient(hash(xi), dx), gradient(hash(xi + 1), dx - 1.0f), fade(dx));
    // The largest possible |n| is 4 (slopes of 8 meeting mid-cell).
    return clamp01((n * 0.25f + 1.0f) * 0.5f);
}

float Perlin::fractal(float x, float y, int octaves, float persistence, float lacunarity) {
    float sum = 0.0f;
    float amplitude = 1.0f;
    float totalAmplitude = 0.0f;
    float frequency = 1.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += (noise(x * frequency, y * frequency) - 0.5f) * amplitude;
        totalAmplitude += amplitude;
        amplitude *= persistence;
        frequency *= lacunarity;
    }
    if (totalAmplitude == 0.0f) {
        return 0.5f;
    }
    return clamp01(sum / totalAmplitude + 0.5f);
}

} // namespace engine::math
