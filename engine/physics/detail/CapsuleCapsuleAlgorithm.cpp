/*
 * Collides two capsules by reducing each to its central segment in world space, finding the
 * nearest points of the segments and comparing their distance with the two radii. That gives at
 * most one new point per call, with its normal pointing from the second body to the first.
 * Segments that meet have no direction between them, so a perpendicular one is chosen instead. The
 * manifold is written even when no new point is found, unless it was empty and the bounding
 * spheres are apart.
 */
#include "engine/physics/detail/CapsuleCapsuleAlgorithm.h"

#include "engine/physics/detail/ManifoldWriter.h"
#include "engine/physics/detail/ShapeBounds.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <algorithm>

namespace engine::physics::detail {

namespace {

// Compared with squared lengths, so a half segment of 1e-6 or shorter counts as a point.
constexpr btScalar kTiny = 1e-12f;

// The capsule's core in world space, without its radius. A zero half vector is allowed and makes
// the capsule a sphere.
struct Segment {
    btVector3 centre;
    btVector3 half; // from the centre to one end
};

Segment segmentOf(const btCapsuleShape& capsule, const btTransform& pose) {
    return {pose.getOrigin(),
            pose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight()};
}

// Nearest points of the segments centre +- half, as offsets s, t in [-1, 1] along `half`.
void nearestOffsets(const Segment& a, const Segment& b, btScalar& s, btScalar& t) {
    // Setting both derivatives of the squared distance |r + s * a.half - t * b.half| to zero gives
    // s = (ab * t - ar) / aa and t = (ab * s + br) / bb; the steps below solve that pair under the
    // limits on s and t.
    btVector3 r = a.centre - b.centre;
    btScalar aa = a.half.length2();
    btScalar bb = b.half.length2();
    btScalar ab = a.half.dot(b.half);
    btScalar ar = a.half.dot(r);
    btScalar br = b.half.dot(r);
    // A point-like segment would make a division below blow up. Its offset stays 0, and its centre
    // is projected onto the other segment.
    if (aa <= kTiny) {
        s = 0.0f;
        t = bb <= kTiny ? 0.0f : std::clamp(br / bb, btScalar(-1), btScalar(1));
        return;
    }
    if (bb <= kTiny) {
        t = 0.0f;
        s = std::clamp(-ar / aa, btScalar(-1), btScalar(1));
        return;
    }
    // Equals aa * bb times the squared sine of the angle between the segments, hence the threshold
    // scaled by aa * bb: the parallel test then depends on the angle and not on the capsules'
    // sizes.
    btScalar denominator = aa * bb - ab * ab;
    // Parallel segments: any pair of nearest points will do; start from A's centre.
    s = denominator > kTiny * aa * bb
            ? std::clamp((ab * br - ar * bb) / denominator, btScalar(-1), btScalar(1))
            : 0.0f;
    t = (ab * s + br) / bb;
    // Clamping t moves the best s, so s is solved again. With a.half (2, 0, 0), b.half (1, 1, 0)
    // and r (-2, -3, 0), s starts at -0.5 and t at -3; t becomes -1 and s becomes (-2 + 4) / 4 =
    // 0.5, which leaves the points 2 apart.
    if (t < -1.0f || t > 1.0f) {
        t = std::clamp(t, btScalar(-1), btScalar(1));
        s = std::clamp((ab * t - ar) / aa, btScalar(-1), btScalar(1));
    }
}

// A unit vector across both segments, for segments that cross: nothing else says which way
// to push them apart.
btVector3 acrossBoth(const Segment& a, const Segment& b) {
    btVector3 both = a.half.cross(b.half);
    if (both.length2() > kTiny) {
        return both.normalized();
    }
    // The cross product vanishes for parallel or point-like segments. Any direction perpendicular
    // to a usable segment then serves, and two points fall back to the Y axis as the reference.
    const btVector3& axis = b.half.length2() > kTiny ? b.half : a.half;
    btVector3 across;
    btVector3 unused;
    // btPlaneSpace1 expects a unit vector, so the axis is normalised first.
    btPlaneSpace1(axis.length2() > kTiny ? axis.normalized() : btVector3(0, 1, 0), across, unused);
    return across;
}

} // namespace

// Both shapes are of one kind, so the pair's own order serves for the manifold and no swapped flag
// is needed.
CapsuleCapsuleAlgorithm::CapsuleCapsuleAlgorithm(btPersistentManifold* sharedManifold,
                                                 const btCollisionAlgorithmConstructionInfo& info,
                                                 const btCollisionObjectWrapper* body0,
                                                 const btCollisionObjectWrapper* body1)
    : ManifoldAlgorithm(sharedManifold, info, body0, body1, body0->getCollisionObject(),
                        body1->getCollisionObject()) {}

void CapsuleCapsuleAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1,
                                               const btDispatcherInfo& /*info*/,
                                               btManifoldResult* result) {
    if (manifold() == nullptr) {
        return;
    }
    const auto* capsuleA = static_cast<const btCapsuleShape*>(body0->getCollisionShape());
    const auto* capsuleB = static_cast<const btCapsuleShape*>(body1->getCollisionShape());
    result->setPersistentManifold(manifold());

    const btScalar radiusA = capsuleA->getRadius();
    const btScalar radiusB = capsuleB->getRadius();
    const btScalar maxDepth = newPointDistance();
    const Segment a = segmentOf(*capsuleA, body0->getWorldTransform());
    const Segment b = segmentOf(*capsuleB, body1->getWorldTransform());
    // Nothing to write and nothing cached to refresh.
    if (manifold()->getNumContacts() == 0 &&
        spheresApart(a.centre, capsuleA->getHalfHeight() + radiusA, b.centre,
                     capsuleB->getHalfHeight() + radiusB, maxDepth)) {
        return;
    }

    btScalar s = 0.0f;
    btScalar t = 0.0f;
    nearestOffsets(a, b, s, t);
    btVector3 onSegmentA = a.centre + a.half * s;
    btVector3 onSegmentB = b.centre + b.half * t;
    btVector3 between = onSegmentA - onSegmentB;
    btScalar distance = between.length();
    // Dividing by a near-zero distance would give a meaningless normal, so below 1e-6 the
    // direction comes from the segments themselves.
    btVector3 normal = distance > 1e-6f ? between / distance : acrossBoth(a, b);
    // Negative when the capsules overlap: segments 0.9 apart with radii of 0.5 each give -0.1.
    btScalar depth = distance - radiusA - radiusB;

    ManifoldWriter::NewPoint point{};
    int count = 0;
    if (depth <= maxDepth) {
        point.normalOnB = normal;
        // Steps from B's segment towards A by B's radius, which lands on B's surface even when the
        // capsules overlap.
        point.onB = onSegmentB + normal * radiusB;
        point.localB = body1->getWorldTransform().invXform(point.onB);
        point.depth = depth;
        count = 1;
    }
    ManifoldWriter(*manifold(), ownsManifold(), body0, body1, *result).write(&point, count);
}

} // namespace engine::physics::detail
