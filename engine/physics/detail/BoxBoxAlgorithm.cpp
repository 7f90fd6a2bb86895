/*
 * Finds the contact points of two boxes by working in the second box's frame and carrying the
 * result back to world space. Each call first tries a cheap bounding-sphere exit, then lets
 * BoxBoxContact produce a normal and up to four points, and hands them to ManifoldWriter. The
 * manifold and the separating axis persist between calls, so one step's result influences the
 * next.
 */
#include "engine/physics/detail/BoxBoxAlgorithm.h"

#include "engine/physics/detail/BoxBoxContact.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ManifoldWriter.h"
#include "engine/physics/detail/ShapeBounds.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <algorithm>

namespace engine::physics::detail {

BoxBoxAlgorithm::BoxBoxAlgorithm(btPersistentManifold* sharedManifold,
                                 const btCollisionAlgorithmConstructionInfo& info,
                                 const btCollisionObjectWrapper* body0,
                                 const btCollisionObjectWrapper* body1)
    : ManifoldAlgorithm(sharedManifold, info, body0, body1, body0->getCollisionObject(),
                        body1->getCollisionObject()) {}

void BoxBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                       const btCollisionObjectWrapper* body1,
                                       const btDispatcherInfo& /*info*/, btManifoldResult* result) {
    if (manifold() == nullptr) {
        return;
    }
    // The casts are unchecked, so this algorithm may only be registered for pairs in which both
    // shapes are btBoxShape.
    const auto* boxA = static_cast<const btBoxShape*>(body0->getCollisionShape());
    const auto* boxB = static_cast<const btBoxShape*>(body1->getCollisionShape());
    result->setPersistentManifold(manifold());

    const btTransform& poseA = body0->getWorldTransform();
    const btTransform& poseB = body1->getWorldTransform();
    // The length of the half extents reaches from the centre to a corner, (1, 2, 2) giving 3, so a
    // sphere of that radius encloses the box.
    const btVector3 halfA = halfExtentsWithMargin(*boxA);
    const btVector3 halfB = halfExtentsWithMargin(*boxB);
    const btScalar maxDepth = newPointDistance();
    // Nothing to write and nothing cached to refresh.
    if (manifold()->getNumContacts() == 0 &&
        spheresApart(poseA.getOrigin(), halfA.length(), poseB.getOrigin(), halfB.length(),
                     maxDepth)) {
        return;
    }

    // A's pose in B's frame: unrotated boxes with A at (5, 3, 0) and B at (5, 1, 0) give an origin
    // of (0, 2, 0).
    btTransform local = poseB.inverseTimes(poseA);
    const btMatrix3x3& basis = local.getBasis();
    // The columns are A's axes as seen from B; the rows would describe the inverse rotation.
    std::array<math::Vector3, 3> axesA{fromBt(basis.getColumn(0)), fromBt(basis.getColumn(1)),
                                       fromBt(basis.getColumn(2))};
    BoxBoxContact::Result contact;
    // separatingAxis_ is passed by reference: it is tried first and replaced when another axis
    // separates the pair.
    BoxBoxContact::generate(fromBt(local.getOrigin()), axesA, fromBt(halfA), fromBt(halfB),
                            maxDepth, contact, separatingAxis_);
    // Only a rotation, since a direction must not pick up B's position.
    btVector3 normal = poseB.getBasis() * toBt(contact.normal);
    std::array<ManifoldWriter::NewPoint, BoxBoxContact::kMaxPoints> points;
    for (int i = 0; i < contact.count; ++i) {
        const BoxBoxContact::Point& point = contact.points[static_cast<std::size_t>(i)];
        btVector3 onB = toBt(point.onB);
        // Each point is kept both in world space and in B's frame. Its depth is negative when the
        // boxes overlap.
        points[static_cast<std::size_t>(i)] = {normal, poseB(onB), onB, point.depth};
    }
    // Also runs with a count of 0, because the manifold may still hold points from earlier steps.
    ManifoldWriter(*manifold(), ownsManifold(), body0, body1, *result)
        .write(points.data(), contact.count);
}

} // namespace engine::physics::detail
