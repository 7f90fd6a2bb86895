/*
 * Two-component float arithmetic and the geometry built on it: lengths, interpolation, stepping,
 * reflection and angles. Short operations sit inside the struct; longer ones are defined after it
 * because they use the free operators and constants that come in between. Most of the geometry
 * reduces to sqrMagnitude and dot, with a square root taken only where a real length is needed.
 * normalized and angle return zero for near-zero input rather than dividing by it.
 */
#pragma once

#include "engine/math/MathUtil.h"

#include <cassert>
#include <cmath>

namespace engine::math {

// 2D vector of floats. x right, y up.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    // Only declared here, because the struct is still incomplete inside its own body; the
    // constexpr definitions follow it.
    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;

    constexpr float& operator[](int i) {
        // The check disappears when NDEBUG is defined, and an index other than 0 then selects y.
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(Vector2 v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // s is passed by value, so v /= v.x still divides y by the original x.
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    // Exact comparison; see approximatelyEqual for a tolerant one.
    constexpr bool operator==(const Vector2&) const = default;

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction, or zero when the vector is too short to normalise.
    Vector2 normalized() const;
    void normalize() { *this = normalized(); }

    static constexpr float dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // z of the 3D cross product (a.x, a.y, 0) x (b.x, b.y, 0).
    static constexpr float cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
    static float distance(Vector2 a, Vector2 b);
    static constexpr Vector2 lerpUnclamped(Vector2 a, Vector2 b, float t);
    static constexpr Vector2 lerp(Vector2 a, Vector2 b, float t);
    static Vector2 moveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    static constexpr Vector2 scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 min(Vector2 a, Vector2 b);
    static constexpr Vector2 max(Vector2 a, Vector2 b);
    static constexpr Vector2 reflect(Vector2 direction, Vector2 normal);
    // Counter-clockwise perpendicular (rotated by +90 degrees).
    static constexpr Vector2 perpendicular(Vector2 v) { return {-v.y, v.x}; }
    // Unsigned angle in degrees, [0, 180].
    static float angle(Vector2 from, Vector2 to);
    // Angle in degrees, positive when `to` is counter-clockwise from `from`.
    static float signedAngle(Vector2 from, Vector2 to);
    static Vector2 clampMagnitude(Vector2 v, float maxLength);
};

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator*(Vector2 v, float s) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(float s, Vector2 v) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator/(Vector2 v, float s) {
    return {v.x / s, v.y / s};
}

inline Vector2 Vector2::normalized() const {
    const float length = magnitude();
    // A length of 1e-5 or less, or a NaN length, fails this test and gives zero.
    return length > 1e-5f ? *this / length : zero;
}

inline float Vector2::distance(Vector2 a, Vector2 b) {
    return (a - b).magnitude();
}

constexpr Vector2 Vector2::lerpUnclamped(Vector2 a, Vector2 b, float t) {
    // t outside [0, 1] extrapolates: from (0, 0) to (10, 0), t = 1.5 gives (15, 0).
    return a + (b - a) * t;
}
constexpr Vector2 Vector2::lerp(Vector2 a, Vector2 b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}

inline Vector2 Vector2::moveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 delta = target - current;
    const float sqrDistance = delta.sqrMagnitude();
    // Comparing squares avoids a square root. Equal points return here, which keeps the division
    // below from being 0 / 0. The sign test is needed because squaring would make a step of -3
    // look like 3.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    // Unit direction times step: from (0, 0) towards (10, 0) with step 3 this gives (3, 0). A
    // negative step moves away from the target, so -3 gives (-3, 0).
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

constexpr Vector2 Vector2::min(Vector2 a, Vector2 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
}
constexpr Vector2 Vector2::max(Vector2 a, Vector2 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
}

constexpr Vector2 Vector2::reflect(Vector2 direction, Vector2 normal) {
    // Expects a unit-length normal. Direction (1, -1) on normal (0, 1) has dot -1, so (0, -2) is
    // subtracted and the result is (1, 1).
    return direction - normal * (2.0f * dot(normal, direction));
}

inline float Vector2::angle(Vector2 from, Vector2 to) {
    // One square root of the product gives both lengths multiplied together, so neither input has
    // to be normalised.
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    // Rounding can push the ratio of parallel vectors just past 1, where acos returns NaN; the
    // clamp prevents that.
    return std::acos(clamp(dot(from, to) / denominator, -1.0f, 1.0f)) * kRad2Deg;
}

inline float Vector2::signedAngle(Vector2 from, Vector2 to) {
    // angle supplies the size and the cross product the side: from right to up, cross is 1 and the
    // result is +90.
    return angle(from, to) * sign(cross(from, to));
}

inline Vector2 Vector2::clampMagnitude(Vector2 v, float maxLength) {
    // (3, 4) with maxLength 2 compares 25 with 4, then scales (0.6, 0.8) to (1.2, 1.6). Shorter
    // vectors come back unchanged, without rounding.
    if (v.sqrMagnitude() > maxLength * maxLength) {
        return v.normalized() * maxLength;
    }
    return v;
}

// True when a and b are within `tolerance` of each other (Euclidean distance).
inline bool approximatelyEqual(Vector2 a, Vector2 b, float tolerance = 1e-5f) {
    return (a - b).sqrMagnitude() <= tolerance * tolerance;
}

} // namespace engine::math
