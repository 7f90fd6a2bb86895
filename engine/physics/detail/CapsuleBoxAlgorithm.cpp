/*
 * Collides a capsule with a box by moving the capsule's segment into the box's frame, generating
 * up to two contacts there and carrying them back to world space for the pair's manifold. The body
 * order is settled once, at construction, and the same flag then picks the capsule and the box on
 * each call. A pair whose bounding spheres are too far apart is dropped early, but only while its
 * manifold holds no points.
 */
#include "engine/physics/detail/CapsuleBoxAlgorithm.h"

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/CapsuleBoxContact.h"
#include "engine/physics/detail/ManifoldWriter.h"
#include "engine/physics/detail/ShapeBounds.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <algorithm>

namespace engine::physics::detail {

CapsuleBoxAlgorithm::CapsuleBoxAlgorithm(btPersistentManifold* sharedManifold,
                                         const btCollisionAlgorithmConstructionInfo& info,
                                         const btCollisionObjectWrapper* body0,
                                         const btCollisionObjectWrapper* body1, bool swapped)
    // The manifold is always (capsule, box); Bullet's result maps the points to the pair.
    : ManifoldAlgorithm(sharedManifold, info, body0, body1,
                        (swapped ? body1 : body0)->getCollisionObject(),
                        (swapped ? body0 : body1)->getCollisionObject()),
      swapped_(swapped) {}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo& /*info*/,
                                           btManifoldResult* result) {
    if (manifold() == nullptr) {
        return;
    }
    // The wrappers arrive in the pair's own order, so the flag given at construction must match
    // it: the casts below are unchecked and would read a box as a capsule otherwise.
    const btCollisionObjectWrapper* capsuleSide = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* boxSide = swapped_ ? body0 : body1;
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleSide->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxSide->getCollisionShape());
    result->setPersistentManifold(manifold());

    const btTransform& boxPose = boxSide->getWorldTransform();
    const btTransform& capsulePose = capsuleSide->getWorldTransform();
    const btVector3 halfExtents = halfExtentsWithMargin(*box);
    // The largest surface gap that still yields a point. The sphere test and the contact generator
    // share it, so that the cheap test does not discard a pair the generator would accept.
    const btScalar maxDepth = newPointDistance();
    // Nothing to write and nothing cached to refresh.
    if (manifold()->getNumContacts() == 0 &&
        spheresApart(capsulePose.getOrigin(), capsule->getHalfHeight() + capsule->getRadius(),
                     boxPose.getOrigin(), halfExtents.length(), maxDepth)) {
        return;
    }

    // Only the capsule's centre and axis are needed in the box's frame, not its whole pose
    // (v * basis is the basis' transpose, its inverse, applied to v).
    btVector3 centre = (capsulePose.getOrigin() - boxPose.getOrigin()) * boxPose.getBasis();
    // Bullet's half height leaves out the round caps, so centre plus or minus this vector gives
    // the cap centres, and the radius is passed on separately.
    btVector3 halfAxis =
        (capsulePose.getBasis().getColumn(capsule->getUpAxis()) * boxPose.getBasis()) *
        capsule->getHalfHeight();
    CapsuleBoxContact::Points points;
    // A box of half height 1 under a level capsule of radius 0.5, its centre 1.45 above the box's,
    // gives depth 1.45 - 1 - 0.5 = -0.05 at both ends of the stretch over the face.
    int count =
        CapsuleBoxContact::generate(fromBt(centre + halfAxis), fromBt(centre - halfAxis),
                                    capsule->getRadius(), fromBt(halfExtents), maxDepth, points);
    std::array<ManifoldWriter::NewPoint, CapsuleBoxContact::kMaxPoints> written;
    for (int i = 0; i < count; ++i) {
        const CapsuleBoxContact::Point& point = points[static_cast<std::size_t>(i)];
        btVector3 onBox = toBt(point.onBox);
        // The normal is a direction and is only rotated; the point also needs the box's
        // translation. The box-local point is kept beside the world one.
        written[static_cast<std::size_t>(i)] = {boxPose.getBasis() * toBt(point.normal),
                                                boxPose(onBox), onBox, point.depth};
    }
    // Runs with a count of zero too, since points cached from earlier steps still need refreshing.
    ManifoldWriter(*manifold(), ownsManifold(), body0, body1, *result).write(written.data(), count);
}

} // namespace engine::physics::detail
