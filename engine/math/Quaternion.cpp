/*
 * Creates unit quaternions from angles, axes and directions, converts them back, and interpolates
 * between them. lookRotation() goes through fromAxes(), or through fromToRotation() when up gives
 * no side direction. Since q and -q are the same rotation, the interpolation and angle code
 * corrects signs to follow the shorter way round. slerp() and rotateTowards() both end in
 * slerpUnclamped(), which hands nearly equal rotations to lerpUnclamped(). Angles are degrees at
 * the interface and radians inside.
 */
#include "engine/math/Quaternion.h"

#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

namespace {

// Keeps an angle in degrees within [0, 360).
float wrapDegrees(float degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // A tiny negative such as -1e-6 rounds to exactly 360 when 360 is added, which would break the
    // half-open range.
    if (wrapped >= 360.0f) {
        wrapped -= 360.0f;
    }
    return wrapped == 0.0f ? 0.0f : wrapped; // drops -0
}

} // namespace

Quaternion Quaternion::fromAxes(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis) {
    const float m00 = xAxis.x, m10 = xAxis.y, m20 = xAxis.z;
    const float m01 = yAxis.x, m11 = yAxis.y, m21 = yAxis.z;
    const float m02 = zAxis.x, m12 = zAxis.y, m22 = zAxis.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // For a rotation matrix the trace is 4w² - 1, so a positive one means |w| > 0.5 and s = 4w is
    // above 2. The other branches divide by the largest of x, y and z instead. Half a turn about x
    // has trace -1 and m00 = 1, giving s = 4 and q = (1, 0, 0, 0).
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::euler(float xDegrees, float yDegrees, float zDegrees) {
    const float hx = xDegrees * kDeg2Rad * 0.5f;
    const float hy = yDegrees * kDeg2Rad * 0.5f;
    const float hz = zDegrees * kDeg2Rad * 0.5f;
    const Quaternion qx{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
    const Quaternion qy{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
    const Quaternion qz{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

Quaternion Quaternion::angleAxis(float degrees, const Vector3& axis) {
    const Vector3 unit = axis.normalized();
    if (unit == Vector3::zero) {
        return identity;
    }
    const float half = degrees * kDeg2Rad * 0.5f;
    const float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion Quaternion::lookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 zAxis = forward.normalized();
    if (zAxis == Vector3::zero) {
        return identity;
    }
    const Vector3 side = Vector3::cross(up, zAxis);
    // up is parallel to forward, or zero, so the side direction is undefined and the roll is left
    // to the shortest turn.
    if (side.sqrMagnitude() < 1e-12f) {
        return fromToRotation(Vector3::forward, zAxis);
    }
    const Vector3 xAxis = side.normalized();
    // Already unit length, because zAxis and xAxis are perpendicular unit vectors.
    const Vector3 yAxis = Vector3::cross(zAxis, xAxis);
    return fromAxes(xAxis, yAxis, zAxis);
}

Quaternion Quaternion::fromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a == Vector3::zero || b == Vector3::zero) {
        return identity;
    }
    const float d = Vector3::dot(a, b);
    // Directions within about 0.08 degrees of each other count as equal.
    if (d >= 1.0f - 1e-6f) {
        return identity;
    }
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis perpendicular to `from`.
        Vector3 axis = Vector3::cross(Vector3::right, a);
        // The cross product with right vanishes when a lies along x, so up serves instead.
        if (axis.sqrMagnitude() < 1e-6f) {
            axis = Vector3::cross(Vector3::up, a);
        }
        return angleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::cross(a, b);
    // The cross product has length sin(angle) and d is cos(angle), so normalizing (c, 1 + d)
    // yields the half-angle form without trigonometry. At 90 degrees both parts are 1 and become
    // 0.707.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Vector3 Quaternion::eulerAngles() const {
    // Rotation matrix entries needed for R = Ry * Rx * Rz.
    const float m12 = 2.0f * (y * z - w * x);
    // Rounding can push the value just past 1, where asin would return NaN.
    const float sinX = clamp(-m12, -1.0f, 1.0f);
    float ex = 0.0f;
    float ey = 0.0f;
    float ez = 0.0f;
    // Beyond this limit x is within about 0.26 degrees of straight up or down, and cos(x), the
    // common factor in both atan2 calls, is nearly 0.
    if (std::fabs(sinX) < 0.99999f) {
        const float m02 = 2.0f * (x * z + w * y);
        const float m22 = 1.0f - 2.0f * (x * x + y * y);
        const float m10 = 2.0f * (x * y + w * z);
        const float m11 = 1.0f - 2.0f * (x * x + z * z);
        ex = std::asin(sinX);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: y and z turn about the same axis, so fold everything into y.
        const float m00 = 1.0f - 2.0f * (y * y + z * z);
        const float m20 = 2.0f * (x * z - w * y);
        ex = std::copysign(kPi * 0.5f, sinX);
        // With z fixed at 0, y takes the combined turn: euler(90, 50, 20) comes back as (90, 30,
        // 0).
        ey = std::atan2(-m20, m00);
    }
    return {wrapDegrees(ex * kRad2Deg), wrapDegrees(ey * kRad2Deg), wrapDegrees(ez * kRad2Deg)};
}

void Quaternion::toAngleAxis(float& degrees, Vector3& axis) const {
    Quaternion q = normalized();
    // Negating q keeps the rotation but limits the angle to 180: 270 degrees about up is reported
    // as 90 about down.
    if (q.w < 0.0f) {
        q = {-q.x, -q.y, -q.z, -q.w};
    }
    degrees = 2.0f * std::acos(clamp(q.w, -1.0f, 1.0f)) * kRad2Deg;
    const Vector3 v{q.x, q.y, q.z};
    // With almost no rotation the axis is arbitrary, so right stands in to keep it unit length.
    axis = v.sqrMagnitude() > 1e-12f ? v.normalized() : Vector3::right;
}

Quaternion Quaternion::normalized() const {
    const float length = std::sqrt(dot(*this, *this));
    if (length < kEpsilon) {
        return identity;
    }
    return {x / length, y / length, z / length, w / length};
}

float Quaternion::angle(const Quaternion& a, const Quaternion& b) {
    // Angle of the relative rotation; atan2 stays accurate for tiny angles where acos of the
    // dot product would not.
    const Quaternion r = a.inverse() * b;
    // Only the ratio of the two parts matters, so a common length factor cancels. fabs makes q and
    // -q give the same angle.
    const float vectorLength = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * std::atan2(vectorLength, std::fabs(r.w)) * kRad2Deg;
}

Quaternion Quaternion::slerp(const Quaternion& a, const Quaternion& b, float t) {
    return slerpUnclamped(a, b, clamp01(t));
}

Quaternion Quaternion::slerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float d = dot(a, b);
    Quaternion end = b;
    if (d < 0.0f) {
        d = -d;
        end = {-b.x, -b.y, -b.z, -b.w};
    }
    // This also catches a dot product rounded above 1, for which acos would give NaN. end already
    // has the matching sign, so lerpUnclamped() does not flip it again.
    if (d > 0.9995f) {
        // Almost the same rotation: sin(theta) is tiny, lerp is accurate enough.
        return lerpUnclamped(a, end, t);
    }
    const float theta = std::acos(d);
    const float sinTheta = std::sin(theta);
    // For rotations 90 degrees apart theta is 45 degrees, and t = 0.5 gives both weights 0.383 /
    // 0.707 = 0.541. A t outside [0, 1] extrapolates along the same arc.
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Quaternion{a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb,
                      a.w * wa + end.w * wb}
        .normalized();
}

Quaternion Quaternion::lerp(const Quaternion& a, const Quaternion& b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}

Quaternion Quaternion::lerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // Negating the weight of b has the effect of using -b; sa still comes from the original t.
    const float sb = dot(a, b) < 0.0f ? -t : t;
    const float sa = 1.0f - t;
    return Quaternion{a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb,
                      a.w * sa + b.w * sb}
        .normalized();
}

Quaternion Quaternion::rotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegrees) {
    const float total = angle(from, to);
    // Returning to itself lands exactly on the target and avoids dividing by a zero total.
    // Otherwise 30 of 90 degrees becomes t = 1/3, and a negative maxDegrees a negative t.
    if (total == 0.0f || maxDegrees >= total) {
        return to;
    }
    return slerpUnclamped(from, to, maxDegrees / total);
}

} // namespace engine::math
