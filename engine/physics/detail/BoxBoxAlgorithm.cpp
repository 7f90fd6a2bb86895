#include "engine/physics/detail/BoxBoxAlgorithm.h"

#include "engine/physics/detail/BoxBoxContact.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ManifoldWriter.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <algorithm>
#include <new>

namespace engine::physics::detail {

namespace {

// New points are made only up to the distance at which solid pairs begin touching (the
// world's contact offset); the manifold keeps them up to its breaking distance. A point further
// out would already slow a falling box in a step that does not yet begin its contact, so the
// begin would report the slowed velocity instead of the one it hit with.
constexpr float kNewPointDistance = 0.01f;

} // namespace

BoxBoxAlgorithm::BoxBoxAlgorithm(btPersistentManifold* sharedManifold,
                                 const btCollisionAlgorithmConstructionInfo& info,
                                 const btCollisionObjectWrapper* body0,
                                 const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(info, body0, body1), manifold_(sharedManifold) {
    if (manifold_ == nullptr &&
        m_dispatcher->needsCollision(body0->getCollisionObject(), body1->getCollisionObject())) {
        manifold_ =
            m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        ownManifold_ = true;
    }
}

BoxBoxAlgorithm::~BoxBoxAlgorithm() {
    if (ownManifold_ && manifold_ != nullptr) {
        m_dispatcher->releaseManifold(manifold_);
    }
}

void BoxBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                       const btCollisionObjectWrapper* body1,
                                       const btDispatcherInfo& /*info*/, btManifoldResult* result) {
    if (manifold_ == nullptr) {
        return;
    }
    const auto* boxA = static_cast<const btBoxShape*>(body0->getCollisionShape());
    const auto* boxB = static_cast<const btBoxShape*>(body1->getCollisionShape());
    result->setPersistentManifold(manifold_);

    const btTransform& poseB = body1->getWorldTransform();
    btTransform local = poseB.inverseTimes(body0->getWorldTransform());
    const btMatrix3x3& basis = local.getBasis();
    std::array<math::Vector3, 3> axesA{fromBt(basis.getColumn(0)), fromBt(basis.getColumn(1)),
                                       fromBt(basis.getColumn(2))};
    BoxBoxContact::Result contact;
    BoxBoxContact::generate(fromBt(local.getOrigin()), axesA,
                            fromBt(boxA->getHalfExtentsWithMargin()),
                            fromBt(boxB->getHalfExtentsWithMargin()),
                            std::min(manifold_->getContactBreakingThreshold(), kNewPointDistance),
                            contact, separatingAxis_);
    btVector3 normal = poseB.getBasis() * toBt(contact.normal);
    std::array<ManifoldWriter::NewPoint, BoxBoxContact::kMaxPoints> points;
    for (int i = 0; i < contact.count; ++i) {
        const BoxBoxContact::Point& point = contact.points[static_cast<std::size_t>(i)];
        points[static_cast<std::size_t>(i)] = {normal, poseB(toBt(point.onB)), point.depth};
    }
    ManifoldWriter(*manifold_, ownManifold_, body0, body1, *result)
        .write(points.data(), contact.count);
}

btScalar BoxBoxAlgorithm::calculateTimeOfImpact(btCollisionObject* /*body0*/,
                                                btCollisionObject* /*body1*/,
                                                const btDispatcherInfo& /*info*/,
                                                btManifoldResult* /*result*/) {
    // Continuous collision runs through the world's swept-sphere pass, not the algorithms.
    return 1.0f;
}

void BoxBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_ != nullptr && ownManifold_) {
        manifolds.push_back(manifold_);
    }
}

btCollisionAlgorithm*
BoxBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                      const btCollisionObjectWrapper* body0,
                                                      const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxBoxAlgorithm));
    return new (memory) BoxBoxAlgorithm(info.m_manifold, info, body0, body1);
}

} // namespace engine::physics::detail
