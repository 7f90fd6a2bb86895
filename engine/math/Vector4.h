/*
 * Four-component float arithmetic in which w is treated like the other components: it counts in
 * lengths, dot products, distances and interpolation. Nothing here divides by w, so turning
 * homogeneous coordinates into a 3D point is left to the caller. Explicit constructors widen
 * Vector2 and Vector3, and xy and xyz narrow again by dropping the rest. The longer members are
 * defined after the free operators they use, and normalized and project return zero for near-zero
 * input.
 */
#pragma once

#include "engine/math/MathUtil.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cassert>
#include <cmath>

namespace engine::math {

// 4D vector of floats (homogeneous coordinates, shader parameters).
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}
    // w defaults to 0, the homogeneous form of a direction; a position needs wValue = 1 to be
    // affected by translation. Explicit, so that this choice is not made by a silent conversion.
    constexpr explicit Vector4(const Vector3& v, float wValue = 0.0f)
        : x(v.x), y(v.y), z(v.z), w(wValue) {}
    // Fills z before w, so a single extra argument sets z and leaves w at 0.
    constexpr explicit Vector4(Vector2 v, float zValue = 0.0f, float wValue = 0.0f)
        : x(v.x), y(v.y), z(zValue), w(wValue) {}

    static const Vector4 zero;
    static const Vector4 one;

    constexpr float& operator[](int i) {
        // If NDEBUG removes this check, an index outside 0 to 2 selects w.
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    constexpr Vector2 xy() const { return {x, y}; }
    // Drops w without dividing by it: (2, 4, 6, 2) gives (2, 4, 6), not (1, 2, 3).
    constexpr Vector3 xyz() const { return {x, y, z}; }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4& operator+=(const Vector4& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        w += v.w;
        return *this;
    }
    constexpr Vector4& operator-=(const Vector4& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        w -= v.w;
        return *this;
    }
    constexpr Vector4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    // Taking s by value matters for calls such as v /= v.w or v /= v.x, where the divisor is one
    // of the components being overwritten.
    constexpr Vector4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }

    // Exact comparison; see approximatelyEqual for a tolerant one.
    constexpr bool operator==(const Vector4&) const = default;

    // Includes w, so a position with w = 1 measures longer than its xyz part: (2, 2, 0, 1) gives
    // 9, against 8 for xyz.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector4 normalized() const;
    // Scales w along with the rest, so this is not a way to normalise just the xyz direction.
    void normalize() { *this = normalized(); }

    static constexpr float dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float distance(const Vector4& a, const Vector4& b);
    static constexpr Vector4 lerpUnclamped(const Vector4& a, const Vector4& b, float t);
    static constexpr Vector4 lerp(const Vector4& a, const Vector4& b, float t);
    static Vector4 moveTowards(const Vector4& current, const Vector4& target,
                               float maxDistanceDelta);
    static constexpr Vector4 scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr Vector4 min(const Vector4& a, const Vector4& b);
    static constexpr Vector4 max(const Vector4& a, const Vector4& b);
    static Vector4 project(const Vector4& v, const Vector4& onNormal);
};

// Defined outside the struct because a constexpr object needs the complete type; inline allows the
// definition in a header.
inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

// The free operators have to precede the member definitions below, whose bodies use them on whole
// vectors.
constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator*(const Vector4& v, float s) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator*(float s, const Vector4& v) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator/(const Vector4& v, float s) {
    return {v.x / s, v.y / s, v.z / s, v.w / s};
}

inline Vector4 Vector4::normalized() const {
    const float length = magnitude();
    // Too short to give a reliable direction at 1e-5 or below, so the result is zero; callers can
    // compare with zero to detect it.
    return length > 1e-5f ? *this / length : zero;
}

inline float Vector4::distance(const Vector4& a, const Vector4& b) {
    return (a - b).magnitude();
}

constexpr Vector4 Vector4::lerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    // t is not limited: 0 gives a, 0.5 the midpoint, and values outside [0, 1] continue along the
    // line.
    return a + (b - a) * t;
}
constexpr Vector4 Vector4::lerp(const Vector4& a, const Vector4& b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}

inline Vector4 Vector4::moveTowards(const Vector4& current, const Vector4& target,
                                    float maxDistanceDelta) {
    const Vector4 delta = target - current;
    const float sqrDistance = delta.sqrMagnitude();
    // The first test covers coinciding points, which would otherwise divide by zero for a negative
    // step. The second compares squares and requires a non-negative step, because squaring loses
    // the sign.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    // The distance is taken over all four components, so a change in w uses up part of the step.
    // From zero towards (0, 3, 0, 4) with step 2.5, the distance is 5 and the result (0, 1.5, 0,
    // 2).
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

constexpr Vector4 Vector4::min(const Vector4& a, const Vector4& b) {
    // Each component is chosen separately, so the result can mix a and b. If either value is NaN
    // the comparison fails and b's is used.
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z,
            a.w < b.w ? a.w : b.w};
}
constexpr Vector4 Vector4::max(const Vector4& a, const Vector4& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z,
            a.w > b.w ? a.w : b.w};
}

inline Vector4 Vector4::project(const Vector4& v, const Vector4& onNormal) {
    const float sqrLength = onNormal.sqrMagnitude();
    // Guards the division below; the cutoff applies to the squared length.
    if (sqrLength < kEpsilon) {
        return zero;
    }
    // The squared length makes up for an onNormal that is not unit length: (0, 0, 3, 5) onto (0,
    // 0, 0, 2) gives 10 / 4 = 2.5, then (0, 0, 0, 5).
    return onNormal * (dot(v, onNormal) / sqrLength);
}

// True when a and b are within `tolerance` of each other (Euclidean distance).
inline bool approximatelyEqual(const Vector4& a, const Vector4& b, float tolerance = 1e-5f) {
    // Squaring the tolerance avoids a square root, and a distance exactly at the limit counts as
    // equal.
    return (a - b).sqrMagnitude() <= tolerance * tolerance;
}

} // namespace engine::math
