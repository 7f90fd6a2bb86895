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

// Half the extent of a box with these axes and half sizes along unit direction `l`.
float reach(const Axes& axes, const Vector3& half, const Vector3& l) {
    return half.x * std::fabs(Vector3::dot(axes[0], l)) +
           half.y * std::fabs(Vector3::dot(axes[1], l)) +
           half.z * std::fabs(Vector3::dot(axes[2], l));
}

float reachAligned(const Vector3& half, const Vector3& l) {
    return half.x * std::fabs(l.x) + half.y * std::fabs(l.y) + half.z * std::fabs(l.z);
}

// The gap between the boxes' extents along candidate `axis` (negative when they overlap) and
// the axis as a unit normal from B towards A; false for the cross of two parallel edges.
bool separationAlong(const Pose& pose, int axis, float& separation, Vector3& normal) {
    Vector3 l;
    float projection = 0.0f;
    float extents = 0.0f;
    if (axis < 3) {
        l = axisVector(axis, 1.0f);
        projection = pose.centre[axis];
        extents = pose.halfB[axis] + pose.halfA.x * std::fabs(pose.axes[0][axis]) +
                  pose.halfA.y * std::fabs(pose.axes[1][axis]) +
                  pose.halfA.z * std::fabs(pose.axes[2][axis]);
    } else if (axis < 6) {
        l = pose.axes[static_cast<std::size_t>(axis - 3)];
        projection = Vector3::dot(pose.centre, l);
        extents = pose.halfA[axis - 3] + reachAligned(pose.halfB, l);
    } else {
        int onB = (axis - 6) / 3;
        int onA = (axis - 6) % 3;
        l = Vector3::cross(axisVector(onB, 1.0f), pose.axes[static_cast<std::size_t>(onA)]);
        float length2 = l.sqrMagnitude();
        if (length2 < kParallel2) {
            return false;
        }
        l /= std::sqrt(length2);
        projection = Vector3::dot(pose.centre, l);
        extents = reach(pose.axes, pose.halfA, l) + reachAligned(pose.halfB, l);
    }
    separation = std::fabs(projection) - extents;
    normal = projection >= 0.0f ? l : -l;
    return true;
}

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
    for (int side : {(axis + 1) % 3, (axis + 2) % 3}) {
        count = clipPolygon(polygon, count, side, 1.0f, refHalf[side], scratch);
        count = clipPolygon(scratch, count, side, -1.0f, refHalf[side], polygon);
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

// Edge cross axis: the point on B's edge nearest A's edge, the two edges being the ones each
// box holds furthest towards the other along the normal.
int edgePoint(const Pose& pose, int onB, int onA, const Vector3& normal, float separation,
              BoxBoxContact::Result& out) {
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
    float s = std::clamp((b * f - c) / denominator, -pose.halfA[onA], pose.halfA[onA]);
    float t = std::clamp(f + s * b, -pose.halfB[onB], pose.halfB[onB]);
    centreB[onB] = t;
    out.points[0] = {centreB, separation};
    out.normal = normal;
    return 1;
}

} // namespace

int BoxBoxContact::generate(const Vector3& centreA, const Axes& axesA, const Vector3& halfA,
                            const Vector3& halfB, float maxDepth, Result& out, int& axisHint) {
    out.count = 0;
    const Pose pose{centreA, axesA, halfA, halfB};
    float separation = 0.0f;
    Vector3 normal;
    // A pair that was apart last step is most likely apart along the same axis.
    if (axisHint >= 0 && axisHint < kAxisCount &&
        separationAlong(pose, axisHint, separation, normal) && separation > maxDepth) {
        return 0;
    }

    struct Best {
        int axis = -1;
        float separation = -std::numeric_limits<float>::max();
        Vector3 normal;
    };
    std::array<Best, 3> best; // B's faces, A's faces, edge crosses
    for (int axis = 0; axis < kAxisCount; ++axis) {
        if (!separationAlong(pose, axis, separation, normal)) {
            continue;
        }
        if (separation > maxDepth) {
            axisHint = axis;
            return 0;
        }
        Best& group = best[static_cast<std::size_t>(axis < 3 ? 0 : (axis < 6 ? 1 : 2))];
        if (separation > group.separation) {
            group = {axis, separation, normal};
        }
    }

    Best chosen = best[0];
    if (clearlyBetter(best[1].separation, chosen.separation)) {
        chosen = best[1];
    }
    if (best[2].axis >= 0 && clearlyBetter(best[2].separation, chosen.separation)) {
        chosen = best[2];
    }
    if (chosen.axis < 3) {
        out.count = facePointsOnB(pose, chosen.axis, chosen.normal, maxDepth, out);
    } else if (chosen.axis < 6) {
        out.count = facePointsOnA(pose, chosen.axis - 3, chosen.normal, maxDepth, out);
    } else {
        int edges = chosen.axis - 6;
        out.count = edgePoint(pose, edges / 3, edges % 3, chosen.normal, chosen.separation, out);
    }
    return out.count;
}

} // namespace engine::physics::detail
