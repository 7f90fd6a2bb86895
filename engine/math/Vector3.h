/*
 * Three-component float arithmetic plus the geometry that needs a third axis: cross products,
 * projection and angles about an axis. dot, cross and sqrMagnitude are the base; projectOnPlane is
 * built on project, and signedAngle on angle, cross and dot. The free operators are declared ahead
 * of the longer member definitions, which rely on them. Near-zero vectors are caught in
 * normalized, project and angle, which then return zero. Handedness lies in the axis constants and
 * in how the sign of cross is read, not in the component formulas.
 */
#pragma once

#include "engine/math/MathUtil.h"
#include "engine/math/Vector2.h"

#include <cassert>
#include <cmath>

namespace engine::math {

// 3D vector of floats in the engine's left-handed world: x right, y up, z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}
    // Explicit, so a 2D value does not silently turn into a 3D one; z is 0 unless given.
    constexpr explicit Vector3(Vector2 v, float zValue = 0.0f) : x(v.x), y(v.y), z(zValue) {}

    static const Vector3 zero;
    static const Vector3 one;
    static const Vector3 up;
    static const Vector3 down;
    static const Vector3 left;
    static const Vector3 right;
    static const Vector3 forward;
    static const Vector3 back;

    constexpr float& operator[](int i) {
        // With NDEBUG defined the check is gone, and an index other than 0 or 1 selects z.
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    constexpr Vector2 xy() const { return {x, y}; }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    // v may refer to this same object: each component reads only its own counterpart, so v += v
    // doubles the vector.
    constexpr Vector3& operator+=(const Vector3& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    // The factor is a copy, so v *= v.x scales y and z by the x held before the call.
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    // Exact comparison; see approximatelyEqual for a tolerant one.
    constexpr bool operator==(const Vector3&) const = default;

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction, or zero when the vector is too short to normalise.
    Vector3 normalized() const;
    // A vector too short to normalise becomes zero, and its direction is lost.
    void normalize() { *this = normalized(); }

    static constexpr float dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // The usual component formula. In the left-handed world cross(right, up) == forward.
    static constexpr Vector3 cross(const Vector3& a, const Vector3& b) {
        // Swapping a and b flips the sign of the result. For right (1, 0, 0) and up (0, 1, 0) only
        // the last term is non-zero, 1 * 1 - 0 * 0, giving (0, 0, 1).
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float distance(const Vector3& a, const Vector3& b);
    static constexpr Vector3 lerpUnclamped(const Vector3& a, const Vector3& b, float t);
    static constexpr Vector3 lerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 moveTowards(const Vector3& current, const Vector3& target,
                               float maxDistanceDelta);
    static constexpr Vector3 scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr Vector3 min(const Vector3& a, const Vector3& b);
    static constexpr Vector3 max(const Vector3& a, const Vector3& b);
    static constexpr Vector3 reflect(const Vector3& direction, const Vector3& normal);
    // Projection of v onto the line along onNormal (zero when onNormal is ~zero).
    static Vector3 project(const Vector3& v, const Vector3& onNormal);
    // v minus its component along planeNormal.
    static Vector3 projectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // Unsigned angle in degrees, [0, 180].
    static float angle(const Vector3& from, const Vector3& to);
    // Angle in degrees, positive when the turn from `from` to `to` is clockwise seen from the tip
    // of `axis` (left-hand rule, like rotations): signedAngle(forward, right, up) is +90.
    static float signedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    static Vector3 clampMagnitude(const Vector3& v, float maxLength);
};

// inline lets this header be included in many source files while each constant stays a single
// object.
inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator*(const Vector3& v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator*(float s, const Vector3& v) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator/(const Vector3& v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}

inline Vector3 Vector3::normalized() const {
    const float length = magnitude();
    // The test is written so that a NaN length also fails it and yields zero.
    return length > 1e-5f ? *this / length : zero;
}

inline float Vector3::distance(const Vector3& a, const Vector3& b) {
    return (a - b).magnitude();
}

constexpr Vector3 Vector3::lerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    // At t = 1 this computes a + (b - a), which rounding can leave slightly off b.
    return a + (b - a) * t;
}
constexpr Vector3 Vector3::lerp(const Vector3& a, const Vector3& b, float t) {
    // Only t is limited here; the blend itself is left to lerpUnclamped.
    return lerpUnclamped(a, b, clamp01(t));
}

inline Vector3 Vector3::moveTowards(const Vector3& current, const Vector3& target,
                                    float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float sqrDistance = delta.sqrMagnitude();
    // Snaps to the target when the step covers the remaining distance, so repeated calls end
    // exactly on it instead of overshooting. The sign test keeps a negative step, whose square is
    // positive, from snapping too.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    // From the origin towards (0, 0, 10) with step 4, the direction is (0, 0, 1) and the result
    // (0, 0, 4).
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

constexpr Vector3 Vector3::min(const Vector3& a, const Vector3& b) {
    // Works per component, so the result may equal neither input: (1, 5, 2) and (3, 4, 2) give (1,
    // 4, 2). A NaN on either side makes the comparison false and picks b's component.
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}
constexpr Vector3 Vector3::max(const Vector3& a, const Vector3& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}

constexpr Vector3 Vector3::reflect(const Vector3& direction, const Vector3& normal) {
    // The normal has to be unit length, since its length enters twice, through dot and through the
    // multiplication. Direction (1, -1, 0) on up gives (1, 1, 0).
    return direction - normal * (2.0f * dot(normal, direction));
}

inline Vector3 Vector3::project(const Vector3& v, const Vector3& onNormal) {
    const float sqrLength = onNormal.sqrMagnitude();
    // This compares the squared length with kEpsilon, so the cutoff in actual length is its square
    // root.
    if (sqrLength < kEpsilon) {
        return zero;
    }
    // Dividing by the squared length means onNormal need not be unit length: (3, 4, 0) onto (2, 0,
    // 0) gives 6 / 4 = 1.5, then (3, 0, 0).
    return onNormal * (dot(v, onNormal) / sqrLength);
}

inline Vector3 Vector3::projectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    // With a near-zero planeNormal, project returns zero and v comes back unchanged. Otherwise (3,
    // 4, 0) against (2, 0, 0) leaves (0, 4, 0).
    return v - project(v, planeNormal);
}

inline float Vector3::angle(const Vector3& from, const Vector3& to) {
    // Neither input needs to be unit length, as the dot product is divided by both lengths.
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    // The clamp keeps a ratio that rounding has pushed beyond 1 or -1 from making acos return NaN.
    return std::acos(clamp(dot(from, to) / denominator, -1.0f, 1.0f)) * kRad2Deg;
}

inline float Vector3::signedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // axis only decides the sign; its length does not matter, and the vectors are not projected
    // onto the plane around it. For forward, right and up, the cross product is (0, 1, 0) and its
    // dot with axis is 1, so 90 stays positive.
    return angle(from, to) * sign(dot(axis, cross(from, to)));
}

inline Vector3 Vector3::clampMagnitude(const Vector3& v, float maxLength) {
    if (v.sqrMagnitude() > maxLength * maxLength) {
        // Only the length changes: (0, 3, 4) with maxLength 1 becomes (0, 0.6, 0.8).
        return v.normalized() * maxLength;
    }
    return v;
}

// True when a and b are within `tolerance` of each other (Euclidean distance).
inline bool approximatelyEqual(const Vector3& a, const Vector3& b, float tolerance = 1e-5f) {
    return (a - b).sqrMagnitude() <= tolerance * tolerance;
}

} // namespace engine::math
