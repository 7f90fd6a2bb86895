/*
 * Integer counterpart of Vector3 for grid-like coordinates, with the same axis directions. Float
 * positions come in through floor, round or ceil, integer arithmetic stays exact, and toVector3
 * leads back to float math such as normalising or measuring angles. The binary operators work on a
 * by-value first operand and return it after the matching compound operator. Sums and products are
 * plain int and must stay in range.
 */
#pragma once

#include "engine/math/Vector3.h"

#include <cassert>
#include <cmath>

namespace engine::math {

// 3D integer vector (voxel and grid coordinates).
struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int xValue, int yValue, int zValue) : x(xValue), y(yValue), z(zValue) {}

    static const Vector3Int zero;
    static const Vector3Int one;
    static const Vector3Int up;
    static const Vector3Int down;
    static const Vector3Int left;
    static const Vector3Int right;
    static const Vector3Int forward;
    static const Vector3Int back;

    constexpr int& operator[](int i) {
        // Without the check, as when NDEBUG is defined, an index other than 0 or 1 reaches z.
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    constexpr int operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    constexpr Vector3 toVector3() const {
        // Components beyond 2^24 in magnitude may be rounded to the nearest float.
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
    static Vector3Int floorToInt(const Vector3& v) {
        // Flooring and truncation differ below zero: -0.5 floors to cell -1, while a cast to int
        // would give 0. The math:: prefix reaches the scalar function that this member's name
        // hides.
        return {math::floorToInt(v.x), math::floorToInt(v.y), math::floorToInt(v.z)};
    }
    static Vector3Int roundToInt(const Vector3& v) {
        return {math::roundToInt(v.x), math::roundToInt(v.y), math::roundToInt(v.z)};
    }
    static Vector3Int ceilToInt(const Vector3& v) {
        return {math::ceilToInt(v.x), math::ceilToInt(v.y), math::ceilToInt(v.z)};
    }

    constexpr Vector3Int operator-() const { return {-x, -y, -z}; }
    constexpr Vector3Int& operator+=(const Vector3Int& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    constexpr Vector3Int& operator-=(const Vector3Int& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    // s is a copy, so v *= v.x uses the original x for all three components.
    constexpr Vector3Int& operator*=(int s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    // Three squares share one int: equal components fit up to 26754 and exceed the range at 26755.
    // Comparing squared lengths stays exact, unlike magnitude.
    constexpr int sqrMagnitude() const { return x * x + y * y + z * z; }
    // The conversion to float follows the integer sum, so it does not widen the range of
    // sqrMagnitude.
    float magnitude() const { return std::sqrt(static_cast<float>(sqrMagnitude())); }

    static constexpr Vector3Int scale(const Vector3Int& a, const Vector3Int& b) {
        // Multiplies matching components: (2, 3, 4) and (1, 0, 2) give (2, 0, 8).
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr Vector3Int min(const Vector3Int& a, const Vector3Int& b) {
        // Taken per component, so with max it yields the two corners of the box spanned by a and
        // b.
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3Int max(const Vector3Int& a, const Vector3Int& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }

    constexpr bool operator==(const Vector3Int&) const = default;
};

inline constexpr Vector3Int Vector3Int::zero{0, 0, 0};
inline constexpr Vector3Int Vector3Int::one{1, 1, 1};
inline constexpr Vector3Int Vector3Int::up{0, 1, 0};
inline constexpr Vector3Int Vector3Int::down{0, -1, 0};
inline constexpr Vector3Int Vector3Int::left{-1, 0, 0};
inline constexpr Vector3Int Vector3Int::right{1, 0, 0};
inline constexpr Vector3Int Vector3Int::forward{0, 0, 1};
inline constexpr Vector3Int Vector3Int::back{0, 0, -1};

// a is taken by value and serves as the result, while b is only read.
constexpr Vector3Int operator+(Vector3Int a, const Vector3Int& b) {
    return a += b;
}
constexpr Vector3Int operator-(Vector3Int a, const Vector3Int& b) {
    return a -= b;
}
// The factor is an int, so a fractional one is truncated before the multiplication: 0.5f becomes 0
// and the result is zero.
constexpr Vector3Int operator*(Vector3Int v, int s) {
    return v *= s;
}
constexpr Vector3Int operator*(int s, Vector3Int v) {
    return v *= s;
}

} // namespace engine::math
