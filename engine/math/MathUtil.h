#pragma once

// Scalar helpers shared by the math types. Angles are in degrees unless a name says otherwise.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace engine::math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Machine epsilon of float (FLT_EPSILON), the smallest x with 1 + x != 1.
inline constexpr float kEpsilon = FLT_EPSILON;

constexpr float clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}

constexpr int clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}

constexpr float clamp01(float value) {
    return clamp(value, 0.0f, 1.0f);
}

constexpr float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

// Interpolates a..b with t clamped to [0, 1].
constexpr float lerp(float a, float b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}

// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float inverseLerp(float a, float b, float value) {
    return a != b ? clamp01((value - a) / (b - a)) : 0.0f;
}

// Moves current towards target by at most maxDelta (a negative maxDelta moves away).
inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + std::copysign(maxDelta, target - current);
}

// Interpolates from..to with t clamped to [0, 1] and eased at both ends (3t^2 - 2t^3).
// Note the argument order: this is an easing lerp, not GLSL's smoothstep(edge0, edge1, x).
constexpr float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

// Wraps t into [0, length).
inline float repeat(float t, float length) {
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Bounces t back and forth between 0 and length.
inline float pingPong(float t, float length) {
    t = repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// Shortest signed difference from current to target, in (-180, 180].
inline float deltaAngle(float current, float target) {
    float delta = repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

// Interpolates between two angles along the shortest way round, t clamped to [0, 1].
inline float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

// 1 for zero and positive values, -1 for negative values.
constexpr float sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

// Rounds to the nearest integer, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Independent of the floating point rounding mode.
inline float round(float value) {
    const float lower = std::floor(value);
    const float fraction = value - lower; // exact for floats
    if (fraction > 0.5f) {
        return lower + 1.0f;
    }
    if (fraction < 0.5f) {
        return lower;
    }
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

inline int roundToInt(float value) {
    return static_cast<int>(round(value));
}
inline int floorToInt(float value) {
    return static_cast<int>(std::floor(value));
}
inline int ceilToInt(float value) {
    return static_cast<int>(std::ceil(value));
}

// True when a and b are equal up to a relative tolerance of 1e-6 (or a small absolute one
// near zero).
inline bool approximately(float a, float b) {
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_EPSILON * 8.0f);
}

// Smallest power of two >= value (1 for value <= 1).
constexpr std::uint32_t nextPowerOfTwo(std::uint32_t value) {
    if (value <= 1) {
        return 1;
    }
    --value;
    value |= value >> 1;
    value |= value >> 2;
    value |= value >> 4;
    value |= value >> 8;
    value |= value >> 16;
    return value + 1;
}

constexpr bool isPowerOfTwo(std::uint32_t value) {
    return value != 0 && (value & (value - 1)) == 0;
}

} // namespace engine::math
