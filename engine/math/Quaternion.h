#pragma once

#include "engine/math/Vector3.h"

#include <cmath>

namespace engine::math {

// Rotation as a unit quaternion (x, y, z imaginary, w real).
//
// Rotations follow the left-hand rule of the engine's left-handed world (x right, y up,
// z forward): a positive angle turns clockwise seen from the tip of the axis, so
// angleAxis(90, up) * forward == right and angleAxis(90, right) * forward == down.
// Euler angles are in degrees and applied z first, then x, then y:
// euler(x, y, z) == angleAxis(y, up) * angleAxis(x, right) * angleAxis(z, forward).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    static const Quaternion identity;

    static Quaternion euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion euler(const Vector3& degrees) {
        return euler(degrees.x, degrees.y, degrees.z);
    }
    // Rotation by `degrees` about `axis` (need not be unit length; zero axis gives identity).
    static Quaternion angleAxis(float degrees, const Vector3& axis);
    // Rotation whose forward (+z) points along `forward` and whose up is as close to `up` as
    // possible. Identity for a zero forward; a parallel up falls back to the shortest turn.
    static Quaternion lookRotation(const Vector3& forward, const Vector3& up = Vector3::up);
    // Shortest rotation turning direction `from` onto direction `to`.
    static Quaternion fromToRotation(const Vector3& from, const Vector3& to);
    // Rotation taking right/up/forward onto the given orthonormal axes (the columns of a
    // rotation matrix; a left-handed basis, xAxis x yAxis == zAxis).
    static Quaternion fromAxes(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis);

    // Euler angles in degrees, each in [0, 360), such that euler(eulerAngles()) is this rotation.
    Vector3 eulerAngles() const;
    // Rotation angle in degrees [0, 180] and unit axis.
    void toAngleAxis(float& degrees, Vector3& axis) const;

    // Conjugate; the inverse of a unit quaternion.
    constexpr Quaternion inverse() const { return {-x, -y, -z, w}; }
    Quaternion normalized() const;
    void normalize() { *this = normalized(); }

    static constexpr float dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations, [0, 180].
    static float angle(const Quaternion& a, const Quaternion& b);
    // Spherical interpolation along the shortest arc; t clamped to [0, 1].
    static Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion slerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shortest arc; t clamped to [0, 1].
    static Quaternion lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion lerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns `from` towards `to` by at most maxDegrees (negative moves away).
    static Quaternion rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

    // Exact component comparison. q and -q are the same rotation but compare unequal; use
    // approximatelyEqual(Quaternion, Quaternion) to compare rotations.
    constexpr bool operator==(const Quaternion&) const = default;
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

// Composition: (a * b) * v == a * (b * v), i.e. b is applied first.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

constexpr Quaternion& operator*=(Quaternion& a, const Quaternion& b) {
    a = a * b;
    return a;
}

// Rotates v (q must be unit length).
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = Vector3::cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::cross(u, t);
}

// True when a and b describe the same rotation within `degrees` (q and -q count as equal).
inline bool approximatelyEqual(const Quaternion& a, const Quaternion& b, float degrees = 1e-3f) {
    return Quaternion::angle(a, b) <= degrees;
}

} // namespace engine::math
