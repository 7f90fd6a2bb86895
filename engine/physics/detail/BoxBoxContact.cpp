#include "engine/physics/detail/BoxBoxContact.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace engine::physics::detail {

namespace {

using math::Vector3;
using Axes = std::array<Vector3, 3>;

// Edges closer to parallel than this (squared sine of their angle) have no cross axis of their
// own: the face axes already cover them.
constexpr float kParallel2 = 1e-6f;
// An axis replaces one preferred over it only when its separation is larger by this much, so
// that two nearly equal axes do not swap from step to step and move the points around.
constexpr float kAbsolutePreference = 1e-3f;
constexpr float kRelativePreference = 0.05f;
constexpr float kTiny = 1e-12f;
constexpr int kMaxClipped = 8;
// Depths this close are the same gap (rounding apart) when telling whether the face points of
// boxes apart hold their nearest points.
constexpr float kNearTolerance = 1e-4f;

bool clearlyBetter(float candidate, float preferred) {
    return candidate > preferred + kAbsolutePreference + kRelativePreference * std::fabs(preferred);
}

struct Pose {
    const Vector3& centre; // A's centre in B's frame
    const Axes& axes;      // A's axes in B's frame
    const Vector3& halfA;
    const Vector3& halfB;
};

Vector3 axisVector(int axis, float sign) {
    Vector3 v;
    v[axis] = sign;
    return v;
}

// The separating-axis test in B's frame, where every candidate axis reduces to a few entries
// of A's rotation: r(k, i) is component k of A's axis i.
class AxisTest {
public:
    explicit AxisTest(const Pose& pose) : pose_(pose) {
        for (int k = 0; k < 3; ++k) {
            for (int i = 0; i < 3; ++i) {
                abs_[k][i] = std::fabs(r(k, i));
            }
        }
    }

    // The gap between the boxes' extents along candidate `axis` (negative when they overlap);
    // false for the cross of two parallel edges.
    bool separation(int axis, float& out) const {
        if (axis < 3) {
            out = faceOfB(axis);
            return true;
        }
        if (axis < 6) {
            out = faceOfA(axis - 3);
            return true;
        }
        return edges((axis - 6) / 3, (axis - 6) % 3, out);
    }

    float faceOfB(int k) const {
        const Vector3& hA = pose_.halfA;
        return std::fabs(pose_.centre[k]) - pose_.halfB[k] -
               (hA.x * abs_[k][0] + hA.y * abs_[k][1] + hA.z * abs_[k][2]);
    }

    float faceOfA(int i) const {
        const Vector3& t = pose_.centre;
        const Vector3& hB = pose_.halfB;
        float projection = t.x * r(0, i) + t.y * r(1, i) + t.z * r(2, i);
        return std::fabs(projection) - pose_.halfA[i] -
               (hB.x * abs_[0][i] + hB.y * abs_[1][i] + hB.z * abs_[2][i]);
    }

    // B's axis k crossed with A's axis i: |e_k x a_i| is the sine of their angle, and A's other
    // two axes project onto it as entries of the third.
    bool edges(int k, int i, float& out) const {
        const int k1 = k == 2 ? 0 : k + 1;
        const int k2 = k == 0 ? 2 : k - 1;
        const int i1 = i == 2 ? 0 : i + 1;
        const int i2 = i == 0 ? 2 : i - 1;
        float length2 = r(k1, i) * r(k1, i) + r(k2, i) * r(k2, i);
        if (length2 < kParallel2) {
            return false;
        }
        const Vector3& t = pose_.centre;
        float projection = t[k2] * r(k1, i) - t[k1] * r(k2, i);
        float extents = pose_.halfB[k1] * abs_[k2][i] + pose_.halfB[k2] * abs_[k1][i] +
                        pose_.halfA[i1] * abs_[k][i2] + pose_.halfA[i2] * abs_[k][i1];
        out = (std::fabs(projection) - extents) / std::sqrt(length2);
        return true;
    }

    // Candidate `axis` as a unit normal from B towards A.
    Vector3 normal(int axis) const {
        Vector3 l;
        if (axis < 3) {
            l = axisVector(axis, 1.0f);
        } else if (axis < 6) {
            l = pose_.axes[static_cast<std::size_t>(axis - 3)];
        } else {
            int k = (axis - 6) / 3;
            l = Vector3::cross(axisVector(k, 1.0f),
                               pose_.axes[static_cast<std::size_t>((axis - 6) % 3)]);
            l /= l.magnitude();
        }
        return Vector3::dot(pose_.centre, l) >= 0.0f ? l : -l;
    }

private:
    float r(int k, int i) const { return pose_.axes[static_cast<std::size_t>(i)][k]; }

    const Pose& pose_;
    float abs_[3][3];
};

struct Clipped {
    Vector3 onIncident;
    float depth;
};

// Clips `polygon` to the half space sign * p[axis] <= limit.
int clipPolygon(const std::array<Vector3, kMaxClipped>& polygon, int count, int axis, float sign,
                float limit, std::array<Vector3, kMaxClipped>& out) {
    int written = 0;
    for (int i = 0; i < count; ++i) {
        const Vector3& from = polygon[static_cast<std::size_t>((i + count - 1) % count)];
        const Vector3& to = polygon[static_cast<std::size_t>(i)];
        float dFrom = sign * from[axis] - limit;
        float dTo = sign * to[axis] - limit;
        if ((dFrom <= 0.0f) != (dTo <= 0.0f) && written < kMaxClipped) {
            out[static_cast<std::size_t>(written++)] = from + (to - from) * (dFrom / (dFrom - dTo));
        }
        if (dTo <= 0.0f && written < kMaxClipped) {
            out[static_cast<std::size_t>(written++)] = to;
        }
    }
    return written;
}

// The face of the incident box (given in the reference box's frame) that faces the reference
// face (`axis`, `sign`) most squarely, clipped to the reference face's sides: the points of the
// clipped face no further out than `maxDepth` from the reference face.
int clipIncidentFace(const Vector3& refHalf, int axis, float sign, const Vector3& centre,
                     const Axes& axes, const Vector3& half, float maxDepth,
                     std::array<Clipped, kMaxClipped>& out) {
    int face = 0;
    for (int i = 1; i < 3; ++i) {
        if (std::fabs(axes[static_cast<std::size_t>(i)][axis]) >
            std::fabs(axes[static_cast<std::size_t>(face)][axis])) {
            face = i;
        }
    }
    const Vector3& faceAxis = axes[static_cast<std::size_t>(face)];
    float outward = sign * faceAxis[axis] > 0.0f ? -1.0f : 1.0f;
    Vector3 faceCentre = centre + faceAxis * (outward * half[face]);
    Vector3 u = axes[static_cast<std::size_t>((face + 1) % 3)] * half[(face + 1) % 3];
    Vector3 w = axes[static_cast<std::size_t>((face + 2) % 3)] * half[(face + 2) % 3];

    std::array<Vector3, kMaxClipped> polygon{faceCentre + u + w, faceCentre - u + w,
                                             faceCentre - u - w, faceCentre + u - w};
    std::array<Vector3, kMaxClipped> scratch;
    int count = 4;
    const int u1 = (axis + 1) % 3;
    const int u2 = (axis + 2) % 3;
    // A face that lies within the reference face's sides (a box on a wide floor) needs no
    // clipping.
    bool within = true;
    for (int i = 0; i < 4; ++i) {
        const Vector3& p = polygon[static_cast<std::size_t>(i)];
        within = within && std::fabs(p[u1]) <= refHalf[u1] && std::fabs(p[u2]) <= refHalf[u2];
    }
    if (!within) {
        for (int side : {u1, u2}) {
            count = clipPolygon(polygon, count, side, 1.0f, refHalf[side], scratch);
            count = clipPolygon(scratch, count, side, -1.0f, refHalf[side], polygon);
        }
    }

    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const Vector3& p = polygon[static_cast<std::size_t>(i)];
        float depth = sign * p[axis] - refHalf[axis];
        if (depth <= maxDepth) {
            out[static_cast<std::size_t>(kept++)] = {p, depth};
        }
    }
    return kept;
}

// Picks at most four of the clipped points: the deepest, the one furthest from it, then the
// ones spanning the largest area on either side of those two.
int selectPoints(std::array<Clipped, kMaxClipped>& points, int count, const Vector3& normal) {
    if (count <= BoxBoxContact::kMaxPoints) {
        return count;
    }
    auto at = [&points](int i) -> Clipped& {
        return points[static_cast<std::size_t>(i)];
    };
    auto bringToFront = [&](int slot, int index) {
        std::swap(at(slot), at(index));
    };

    int deepest = 0;
    for (int i = 1; i < count; ++i) {
        if (at(i).depth < at(deepest).depth) {
            deepest = i;
        }
    }
    bringToFront(0, deepest);
    const Vector3 first = at(0).onIncident;

    int furthest = 1;
    for (int i = 2; i < count; ++i) {
        if ((at(i).onIncident - first).sqrMagnitude() >
            (at(furthest).onIncident - first).sqrMagnitude()) {
            furthest = i;
        }
    }
    bringToFront(1, furthest);
    const Vector3 line = at(1).onIncident - first;

    auto area = [&](int i) {
        return Vector3::dot(Vector3::cross(line, at(i).onIncident - first), normal);
    };
    int widest = 2;
    for (int i = 3; i < count; ++i) {
        if (std::fabs(area(i)) > std::fabs(area(widest))) {
            widest = i;
        }
    }
    bringToFront(2, widest);
    float side = area(2) >= 0.0f ? -1.0f : 1.0f;
    int opposite = 3;
    for (int i = 4; i < count; ++i) {
        if (side * area(i) > side * area(opposite)) {
            opposite = i;
        }
    }
    bringToFront(3, opposite);
    return BoxBoxContact::kMaxPoints;
}

// Reference face on B (`axis` 0..2): A's incident face clipped against it.
int facePointsOnB(const Pose& pose, int axis, const Vector3& normal, float maxDepth,
                  BoxBoxContact::Result& out) {
    float sign = normal[axis];
    std::array<Clipped, kMaxClipped> clipped;
    int count = clipIncidentFace(pose.halfB, axis, sign, pose.centre, pose.axes, pose.halfA,
                                 maxDepth, clipped);
    count = selectPoints(clipped, count, normal);
    for (int i = 0; i < count; ++i) {
        const Clipped& c = clipped[static_cast<std::size_t>(i)];
        Vector3 onB = c.onIncident;
        onB[axis] = sign * pose.halfB[axis];
        out.points[static_cast<std::size_t>(i)] = {onB, c.depth};
    }
    out.normal = normal;
    return count;
}

// Reference face on A (`face` 0..2): B's incident face clipped against it in A's frame.
int facePointsOnA(const Pose& pose, int face, const Vector3& normal, float maxDepth,
                  BoxBoxContact::Result& out) {
    const Axes& a = pose.axes;
    // B's pose in A's frame: the transpose of A's axes.
    Vector3 centre{-Vector3::dot(a[0], pose.centre), -Vector3::dot(a[1], pose.centre),
                   -Vector3::dot(a[2], pose.centre)};
    Axes axes{Vector3{a[0].x, a[1].x, a[2].x}, Vector3{a[0].y, a[1].y, a[2].y},
              Vector3{a[0].z, a[1].z, a[2].z}};
    // The reference face points from A towards B, against the normal.
    float sign = -Vector3::dot(normal, a[static_cast<std::size_t>(face)]) > 0.0f ? 1.0f : -1.0f;
    std::array<Clipped, kMaxClipped> clipped;
    int count =
        clipIncidentFace(pose.halfA, face, sign, centre, axes, pose.halfB, maxDepth, clipped);
    count = selectPoints(clipped, count, axisVector(face, sign));
    for (int i = 0; i < count; ++i) {
        const Clipped& c = clipped[static_cast<std::size_t>(i)];
        Vector3 onB =
            pose.centre + a[0] * c.onIncident.x + a[1] * c.onIncident.y + a[2] * c.onIncident.z;
        out.points[static_cast<std::size_t>(i)] = {onB, c.depth};
    }
    out.normal = normal;
    return count;
}

struct EdgePair {
    Vector3 onB;
    Vector3 onA;
    bool interior; // neither end was reached: the edges' nearest points
};

// The edges each box holds furthest towards the other along the cross axis `normal` of B's
// axis `onB` and A's axis `onA`, and their nearest points, kept on the edges.
EdgePair edgePair(const Pose& pose, int onB, int onA, const Vector3& normal) {
    const Vector3& dirA = pose.axes[static_cast<std::size_t>(onA)];
    Vector3 centreA = pose.centre;
    for (int j = 0; j < 3; ++j) {
        if (j != onA) {
            const Vector3& axis = pose.axes[static_cast<std::size_t>(j)];
            centreA += axis * (Vector3::dot(axis, normal) > 0.0f ? -pose.halfA[j] : pose.halfA[j]);
        }
    }
    Vector3 centreB;
    for (int m = 0; m < 3; ++m) {
        if (m != onB) {
            centreB[m] = normal[m] > 0.0f ? pose.halfB[m] : -pose.halfB[m];
        }
    }
    // Nearest points of the two edge lines (unit directions), kept on the edges.
    Vector3 r = centreA - centreB;
    float b = dirA[onB];
    float c = Vector3::dot(dirA, r);
    float f = r[onB];
    float denominator = std::max(1.0f - b * b, kTiny);
    float sLine = (b * f - c) / denominator;
    float s = std::clamp(sLine, -pose.halfA[onA], pose.halfA[onA]);
    float tLine = f + s * b;
    float t = std::clamp(tLine, -pose.halfB[onB], pose.halfB[onB]);
    centreB[onB] = t;
    return {centreB, centreA + dirA * s, s == sLine && t == tLine};
}

// Edge cross axis: the point on B's edge nearest A's edge.
int edgePoint(const Pose& pose, int onB, int onA, const Vector3& normal, float separation,
              BoxBoxContact::Result& out) {
    out.points[0] = {edgePair(pose, onB, onA, normal).onB, separation};
    out.normal = normal;
    return 1;
}

// The nearest points of two boxes apart. They are a corner of one box and its nearest point on
// the other, or two edges' inner points; those edges' cross then separates the boxes by the
// distance, which no other axis exceeds, so only the most separating cross (`edgeAxis`, -1 for
// none) can hold them.
struct NearestPoints {
    Vector3 onB;
    Vector3 normal; // from B towards A
    float distance = std::numeric_limits<float>::max();

    void offer(const Vector3& pointOnB, const Vector3& pointOnA) {
        Vector3 d = pointOnA - pointOnB;
        float length2 = d.sqrMagnitude();
        if (length2 < distance * distance && length2 > kTiny) {
            distance = std::sqrt(length2);
            onB = pointOnB;
            normal = d / distance;
        }
    }
};

NearestPoints nearestPoints(const Pose& pose, const AxisTest& test, int edgeAxis) {
    NearestPoints nearest;
    const Axes& a = pose.axes;
    for (int corner = 0; corner < 8; ++corner) {
        Vector3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                     corner & 4 ? 1.0f : -1.0f};
        // A's corner against B, clamped in B's frame.
        Vector3 cornerOfA = pose.centre + a[0] * (sign.x * pose.halfA.x) +
                            a[1] * (sign.y * pose.halfA.y) + a[2] * (sign.z * pose.halfA.z);
        Vector3 onB;
        for (int k = 0; k < 3; ++k) {
            onB[k] = std::clamp(cornerOfA[k], -pose.halfB[k], pose.halfB[k]);
        }
        nearest.offer(onB, cornerOfA);
        // B's corner against A, clamped in A's frame.
        Vector3 cornerOfB{sign.x * pose.halfB.x, sign.y * pose.halfB.y, sign.z * pose.halfB.z};
        Vector3 fromA = cornerOfB - pose.centre;
        Vector3 onA = pose.centre;
        for (int i = 0; i < 3; ++i) {
            const Vector3& axis = a[static_cast<std::size_t>(i)];
            onA += axis * std::clamp(Vector3::dot(axis, fromA), -pose.halfA[i], pose.halfA[i]);
        }
        nearest.offer(cornerOfB, onA);
    }
    if (edgeAxis >= 0) {
        EdgePair edges =
            edgePair(pose, (edgeAxis - 6) / 3, (edgeAxis - 6) % 3, test.normal(edgeAxis));
        if (edges.interior) {
            nearest.offer(edges.onB, edges.onA);
        }
    }
    return nearest;
}

// Boxes apart on a face axis: the clipped points hold the boxes' nearest points when the deepest
// of them is as far as the axis separates the boxes. Otherwise the incident box's nearest corner
// or edge lies beyond the reference face's sides, next to its edge or corner, and the clipped
// points would miss the contact or claim more gap than there is: the nearest points take their
// place when they are within `maxDepth`.
int nearestUnlessClipped(const Pose& pose, const AxisTest& test, int edgeAxis, float separation,
                         float maxDepth, int count, BoxBoxContact::Result& out) {
    float deepest = std::numeric_limits<float>::max();
    for (int i = 0; i < count; ++i) {
        deepest = std::min(deepest, out.points[static_cast<std::size_t>(i)].depth);
    }
    if (deepest <= separation + kNearTolerance) {
        return count;
    }
    NearestPoints nearest = nearestPoints(pose, test, edgeAxis);
    if (nearest.distance > maxDepth || nearest.distance >= deepest - kNearTolerance) {
        return count;
    }
    out.points[0] = {nearest.onB, nearest.distance};
    out.normal = nearest.normal;
    return 1;
}

} // namespace

int BoxBoxContact::generate(const Vector3& centreA, const Axes& axesA, const Vector3& halfA,
                            const Vector3& halfB, float maxDepth, Result& out, int& axisHint) {
    out.count = 0;
    const Pose pose{centreA, axesA, halfA, halfB};
    const AxisTest test(pose);
    float separation = 0.0f;
    // A pair that was apart last step is most likely apart along the same axis.
    if (axisHint >= 0 && axisHint < kAxisCount && test.separation(axisHint, separation) &&
        separation > maxDepth) {
        return 0;
    }

    struct Best {
        int axis = -1;
        float separation = -std::numeric_limits<float>::max();
        // False once an axis separates the boxes by more than maxDepth.
        bool offer(int candidate, float value, float maxDepth, int& hint) {
            if (value > maxDepth) {
                hint = candidate;
                return false;
            }
            if (value > separation) {
                axis = candidate;
                separation = value;
            }
            return true;
        }
    };
    Best facesOfB;
    for (int k = 0; k < 3; ++k) {
        if (!facesOfB.offer(k, test.faceOfB(k), maxDepth, axisHint)) {
            return 0;
        }
    }
    Best facesOfA;
    for (int i = 0; i < 3; ++i) {
        if (!facesOfA.offer(3 + i, test.faceOfA(i), maxDepth, axisHint)) {
            return 0;
        }
    }
    Best edgeCrosses;
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < 3; ++i) {
            if (test.edges(k, i, separation) &&
                !edgeCrosses.offer(6 + 3 * k + i, separation, maxDepth, axisHint)) {
                return 0;
            }
        }
    }
    const std::array<Best, 3> best{facesOfB, facesOfA, edgeCrosses};

    Best chosen = best[0];
    if (clearlyBetter(best[1].separation, chosen.separation)) {
        chosen = best[1];
    }
    if (best[2].axis >= 0 && clearlyBetter(best[2].separation, chosen.separation)) {
        chosen = best[2];
    }
    const Vector3 normal = test.normal(chosen.axis);
    if (chosen.axis < 6) {
        out.count = chosen.axis < 3 ? facePointsOnB(pose, chosen.axis, normal, maxDepth, out)
                                    : facePointsOnA(pose, chosen.axis - 3, normal, maxDepth, out);
        if (chosen.separation > 0.0f) {
            out.count = nearestUnlessClipped(pose, test, best[2].axis, chosen.separation, maxDepth,
                                             out.count, out);
        }
    } else {
        int edges = chosen.axis - 6;
        out.count = edgePoint(pose, edges / 3, edges % 3, normal, chosen.separation, out);
    }
    return out.count;
}

} // namespace engine::physics::detail
