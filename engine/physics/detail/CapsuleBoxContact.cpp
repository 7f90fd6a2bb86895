#include "engine/physics/detail/CapsuleBoxContact.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine::physics::detail {

namespace {

using math::Vector3;

constexpr float kTiny = 1e-9f;
// Closer than this (squared) the segment counts as touching the box itself.
constexpr float kInsideDistance2 = 1e-8f;
// A nearest point this well aligned with a face normal lies on that face, not on an edge.
constexpr float kFaceAlignment = 0.9999f;
// Pushing out across an edge must beat the best face by this much; faces give steadier piles.
constexpr float kEdgePreference = 0.95f;

Vector3 axisVector(int axis, float sign) {
    Vector3 v;
    v[axis] = sign;
    return v;
}

// Squared distance from the point at `t` on the segment to the box.
float distance2At(const Vector3& a, const Vector3& d, const Vector3& half, float t) {
    float sum = 0.0f;
    for (int k = 0; k < 3; ++k) {
        float p = a[k] + t * d[k];
        float excess = p > half[k] ? p - half[k] : (p < -half[k] ? p + half[k] : 0.0f);
        sum += excess * excess;
    }
    return sum;
}

// The parameter of the segment's point nearest the box. The squared distance is convex along
// the segment and one quadratic between the places where the segment crosses a face plane, so
// minimising each piece exactly finds the minimum.
float nearestParameter(const Vector3& a, const Vector3& d, const Vector3& half, float& distance2) {
    std::array<float, 8> breaks{};
    int count = 0;
    breaks[count++] = 0.0f;
    breaks[count++] = 1.0f;
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(d[k]) <= kTiny) {
            continue;
        }
        for (float side : {-half[k], half[k]}) {
            float t = (side - a[k]) / d[k];
            if (t > 0.0f && t < 1.0f) {
                breaks[count++] = t;
            }
        }
    }
    // At most eight values: an insertion sort.
    for (int i = 1; i < count; ++i) {
        for (int j = i; j > 0 && breaks[j - 1] > breaks[j]; --j) {
            std::swap(breaks[j - 1], breaks[j]);
        }
    }

    float bestT = 0.0f;
    float best = distance2At(a, d, half, 0.0f);
    if (float end = distance2At(a, d, half, 1.0f); end < best) {
        best = end;
        bestT = 1.0f;
    }
    for (int i = 0; i + 1 < count; ++i) {
        float t0 = breaks[i];
        float t1 = breaks[i + 1];
        if (t1 - t0 <= kTiny) {
            continue;
        }
        float middle = 0.5f * (t0 + t1);
        // On this piece each axis is either inside its slab or beyond one fixed face plane.
        float quadratic = 0.0f;
        float linear = 0.0f;
        for (int k = 0; k < 3; ++k) {
            float p = a[k] + middle * d[k];
            if (p > half[k]) {
                quadratic += d[k] * d[k];
                linear += 2.0f * d[k] * (a[k] - half[k]);
            } else if (p < -half[k]) {
                quadratic += d[k] * d[k];
                linear += 2.0f * d[k] * (a[k] + half[k]);
            }
        }
        float t = quadratic > kTiny ? std::clamp(-linear / (2.0f * quadratic), t0, t1) : middle;
        if (float value = distance2At(a, d, half, t); value < best) {
            best = value;
            bestT = t;
        }
    }
    distance2 = best;
    return bestT;
}

// The stretch [lo, hi] of the segment inside the box's slabs across every axis but `axis`;
// false when there is none.
bool clipToColumn(const Vector3& a, const Vector3& d, const Vector3& half, int axis, float& lo,
                  float& hi) {
    lo = 0.0f;
    hi = 1.0f;
    for (int k = 0; k < 3; ++k) {
        if (k == axis) {
            continue;
        }
        if (std::fabs(d[k]) <= kTiny) {
            if (std::fabs(a[k]) > half[k]) {
                return false;
            }
            continue;
        }
        float t0 = (-half[k] - a[k]) / d[k];
        float t1 = (half[k] - a[k]) / d[k];
        lo = std::max(lo, std::min(t0, t1));
        hi = std::min(hi, std::max(t0, t1));
    }
    return lo <= hi;
}

// The ends of the segment's stretch over face (`axis`, `sign`), each against that face.
int facePoints(const Vector3& a, const Vector3& d, float radius, const Vector3& half, int axis,
               float sign, float maxDepth, CapsuleBoxContact::Points& out) {
    float lo = 0.0f;
    float hi = 1.0f;
    if (!clipToColumn(a, d, half, axis, lo, hi)) {
        return 0;
    }
    // A stretch shorter than this is one point.
    constexpr float kSamePoint = 1e-4f;
    std::array<float, 2> ends{lo, hi};
    int endCount = (hi - lo) * d.magnitude() > kSamePoint ? 2 : 1;
    int count = 0;
    for (int i = 0; i < endCount; ++i) {
        Vector3 p = a + d * ends[static_cast<std::size_t>(i)];
        float depth = sign * p[axis] - half[axis] - radius;
        if (depth > maxDepth) {
            continue;
        }
        p[axis] = sign * half[axis];
        out[static_cast<std::size_t>(count++)] = {p, axisVector(axis, sign), depth};
    }
    return count;
}

// Nearest points of segments p + s*dp and q + t*dq, s and t in [0, 1].
void nearestOnSegments(const Vector3& p, const Vector3& dp, const Vector3& q, const Vector3& dq,
                       float& s, float& t) {
    Vector3 r = p - q;
    float a = Vector3::dot(dp, dp);
    float e = Vector3::dot(dq, dq);
    float f = Vector3::dot(dq, r);
    if (a <= kTiny) {
        s = 0.0f;
        t = e <= kTiny ? 0.0f : std::clamp(f / e, 0.0f, 1.0f);
        return;
    }
    float c = Vector3::dot(dp, r);
    if (e <= kTiny) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
        return;
    }
    float b = Vector3::dot(dp, dq);
    float denominator = a * e - b * b;
    s = denominator > kTiny ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
    t = (b * s + f) / e;
    if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
    } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
    }
}

// The segment does not reach the box: contact along the line between the nearest points.
int outsidePoints(const Vector3& a, const Vector3& d, float radius, const Vector3& half, float t,
                  float distance2, float maxDepth, CapsuleBoxContact::Points& out) {
    Vector3 s = a + d * t;
    Vector3 onBox{std::clamp(s.x, -half.x, half.x), std::clamp(s.y, -half.y, half.y),
                  std::clamp(s.z, -half.z, half.z)};
    float distance = std::sqrt(distance2);
    Vector3 normal = (s - onBox) / distance;
    int axis = 0;
    for (int k = 1; k < 3; ++k) {
        if (std::fabs(normal[k]) > std::fabs(normal[axis])) {
            axis = k;
        }
    }
    if (std::fabs(normal[axis]) >= kFaceAlignment) {
        float sign = normal[axis] > 0.0f ? 1.0f : -1.0f;
        if (int count = facePoints(a, d, radius, half, axis, sign, maxDepth, out); count > 0) {
            return count;
        }
    }
    float depth = distance - radius;
    if (depth > maxDepth) {
        return 0;
    }
    out[0] = {onBox, normal, depth};
    return 1;
}

// The segment enters the box: push out along the box axis or segment-edge direction that
// needs the least travel.
int insidePoints(const Vector3& a, const Vector3& d, float radius, const Vector3& half,
                 float maxDepth, CapsuleBoxContact::Points& out) {
    float faceTravel = std::numeric_limits<float>::max();
    int faceAxis = 0;
    float faceSign = 1.0f;
    for (int k = 0; k < 3; ++k) {
        float low = std::min(a[k], a[k] + d[k]);
        float high = std::max(a[k], a[k] + d[k]);
        float up = half[k] - low;    // travel along +axis
        float down = high + half[k]; // travel along -axis
        float travel = std::min(up, down);
        if (travel < faceTravel) {
            faceTravel = travel;
            faceAxis = k;
            faceSign = up <= down ? 1.0f : -1.0f;
        }
    }

    float edgeTravel = std::numeric_limits<float>::max();
    int edgeAxis = -1;
    Vector3 edgeNormal;
    float length2 = d.sqrMagnitude();
    for (int i = 0; i < 3; ++i) {
        Vector3 across = Vector3::cross(d, axisVector(i, 1.0f));
        float across2 = across.sqrMagnitude();
        // Nearly along a box axis: the face axes already cover it.
        if (across2 <= 1e-6f * length2 || across2 <= kTiny) {
            continue;
        }
        Vector3 normal = across / std::sqrt(across2);
        // The whole segment projects to one value on a direction across it.
        float centre = Vector3::dot(a, normal);
        if (centre < 0.0f) {
            normal = -normal;
            centre = -centre;
        }
        float reach = half.x * std::fabs(normal.x) + half.y * std::fabs(normal.y) +
                      half.z * std::fabs(normal.z);
        float travel = reach - centre;
        if (travel < edgeTravel) {
            edgeTravel = travel;
            edgeAxis = i;
            edgeNormal = normal;
        }
    }

    if (edgeAxis < 0 || edgeTravel >= kEdgePreference * faceTravel) {
        return facePoints(a, d, radius, half, faceAxis, faceSign, maxDepth, out);
    }
    float depth = -edgeTravel - radius;
    if (depth > maxDepth) {
        return 0;
    }
    // The box edge along edgeAxis furthest out along the normal.
    Vector3 edgeStart;
    for (int k = 0; k < 3; ++k) {
        edgeStart[k] = edgeNormal[k] >= 0.0f ? half[k] : -half[k];
    }
    edgeStart[edgeAxis] = -half[edgeAxis];
    Vector3 edge = axisVector(edgeAxis, 2.0f * half[edgeAxis]);
    float s = 0.0f;
    float t = 0.0f;
    nearestOnSegments(a, d, edgeStart, edge, s, t);
    out[0] = {edgeStart + edge * t, edgeNormal, depth};
    return 1;
}

// The face whose column (the box's slabs across the other two axes) holds the whole segment
// while the segment lies clear beyond its plane, as for a capsule lying over the box: then every
// point of the segment is nearest that face and the face's points follow without the nearest-
// point search. False when there is none.
bool clearOverFace(const Vector3& a, const Vector3& b, const Vector3& half, int& axis,
                   float& sign) {
    // Clear by more than the distance below which the segment counts as touching the box.
    constexpr float kClear = 1e-4f;
    int beyond = -1;
    for (int k = 0; k < 3; ++k) {
        float lowest = std::min(a[k], b[k]);
        float highest = std::max(a[k], b[k]);
        if (lowest >= -half[k] && highest <= half[k]) {
            continue;
        }
        if (beyond >= 0) {
            return false;
        }
        if (lowest > half[k] + kClear) {
            sign = 1.0f;
        } else if (highest < -half[k] - kClear) {
            sign = -1.0f;
        } else {
            return false;
        }
        beyond = k;
    }
    axis = beyond;
    return beyond >= 0;
}

} // namespace

int CapsuleBoxContact::generate(const Vector3& a, const Vector3& b, float radius,
                                const Vector3& halfExtents, float maxDepth, Points& out) {
    // Most pairs Bullet hands over only have overlapping bounds: a gap along one box axis
    // settles them before any nearest-point work.
    float reach = radius + maxDepth;
    for (int k = 0; k < 3; ++k) {
        if (std::min(a[k], b[k]) > halfExtents[k] + reach ||
            std::max(a[k], b[k]) < -halfExtents[k] - reach) {
            return 0;
        }
    }
    Vector3 d = b - a;
    int faceAxis = 0;
    float faceSign = 1.0f;
    if (clearOverFace(a, b, halfExtents, faceAxis, faceSign)) {
        return facePoints(a, d, radius, halfExtents, faceAxis, faceSign, maxDepth, out);
    }
    float distance2 = 0.0f;
    float t = nearestParameter(a, d, halfExtents, distance2);
    if (distance2 > kInsideDistance2) {
        return outsidePoints(a, d, radius, halfExtents, t, distance2, maxDepth, out);
    }
    return insidePoints(a, d, radius, halfExtents, maxDepth, out);
}

} // namespace engine::physics::detail
