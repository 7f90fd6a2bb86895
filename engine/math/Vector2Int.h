/*
 * Exact integer counterpart of Vector2 for cell-like coordinates. Values enter from floats through
 * a chosen rounding (floor, round or ceil) and leave through toVector2, so the conversions are
 * spelled out at the call site. The free operators reuse the compound ones on a by-value copy.
 * Arithmetic is plain int, so results have to stay within int range.
 */
#pragma once

#include "engine/math/Vector2.h"

#include <cassert>
#include <cmath>

namespace engine::math {

// 2D integer vector (grid cells, pixel sizes).
struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int xValue, int yValue) : x(xValue), y(yValue) {}

    static const Vector2Int zero;
    static const Vector2Int one;
    static const Vector2Int up;
    static const Vector2Int down;
    static const Vector2Int left;
    static const Vector2Int right;

    constexpr int& operator[](int i) {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    constexpr int operator[](int i) const {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    // Floats hold integers exactly only up to 2^24 in magnitude; 16777217 becomes 16777216.
    constexpr Vector2 toVector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
    static Vector2Int floorToInt(Vector2 v) {
        // The math:: prefix is required: inside the struct, the plain name finds this member,
        // which hides the scalar function in the namespace.
        return {math::floorToInt(v.x), math::floorToInt(v.y)};
    }
    static Vector2Int roundToInt(Vector2 v) {
        return {math::roundToInt(v.x), math::roundToInt(v.y)};
    }
    static Vector2Int ceilToInt(Vector2 v) { return {math::ceilToInt(v.x), math::ceilToInt(v.y)}; }

    constexpr Vector2Int operator-() const { return {-x, -y}; }
    constexpr Vector2Int& operator+=(Vector2Int v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    constexpr Vector2Int& operator-=(Vector2Int v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    constexpr Vector2Int& operator*=(int s) {
        x *= s;
        y *= s;
        return *this;
    }

    // The sum must fit in an int. With both components at 32767 it is 2147352578 and fits; at
    // 32768 it would be 2^31, which does not.
    constexpr int sqrMagnitude() const { return x * x + y * y; }
    // The cast comes after the integer sum, so the range limit of sqrMagnitude applies here too.
    float magnitude() const { return std::sqrt(static_cast<float>(sqrMagnitude())); }

    static constexpr Vector2Int scale(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2Int min(Vector2Int a, Vector2Int b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2Int max(Vector2Int a, Vector2Int b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }

    constexpr bool operator==(const Vector2Int&) const = default;
};

inline constexpr Vector2Int Vector2Int::zero{0, 0};
inline constexpr Vector2Int Vector2Int::one{1, 1};
inline constexpr Vector2Int Vector2Int::up{0, 1};
inline constexpr Vector2Int Vector2Int::down{0, -1};
inline constexpr Vector2Int Vector2Int::left{-1, 0};
inline constexpr Vector2Int Vector2Int::right{1, 0};

constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) {
    // a is already a copy, so the caller's operand is not changed.
    return a += b;
}
constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) {
    return a -= b;
}
// A float factor is converted to int first, so (2, 4) * 1.5f stays (2, 4). Convert with toVector2
// for fractional scaling.
constexpr Vector2Int operator*(Vector2Int v, int s) {
    return v *= s;
}
constexpr Vector2Int operator*(int s, Vector2Int v) {
    return v *= s;
}

} // namespace engine::math
