#include "engine/physics/detail/CapsuleBoxAlgorithm.h"

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/CapsuleBoxContact.h"
#include "engine/physics/detail/ManifoldWriter.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <new>

namespace engine::physics::detail {

CapsuleBoxAlgorithm::CapsuleBoxAlgorithm(btPersistentManifold* sharedManifold,
                                         const btCollisionAlgorithmConstructionInfo& info,
                                         const btCollisionObjectWrapper* body0,
                                         const btCollisionObjectWrapper* body1, bool swapped)
    : btActivatingCollisionAlgorithm(info, body0, body1), manifold_(sharedManifold),
      swapped_(swapped) {
    const btCollisionObject* capsule = (swapped ? body1 : body0)->getCollisionObject();
    const btCollisionObject* box = (swapped ? body0 : body1)->getCollisionObject();
    // The manifold is always (capsule, box); Bullet's result maps the points to the pair.
    if (manifold_ == nullptr && m_dispatcher->needsCollision(capsule, box)) {
        manifold_ = m_dispatcher->getNewManifold(capsule, box);
        ownManifold_ = true;
    }
}

CapsuleBoxAlgorithm::~CapsuleBoxAlgorithm() {
    if (ownManifold_ && manifold_ != nullptr) {
        m_dispatcher->releaseManifold(manifold_);
    }
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo& /*info*/,
                                           btManifoldResult* result) {
    if (manifold_ == nullptr) {
        return;
    }
    const btCollisionObjectWrapper* capsuleSide = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* boxSide = swapped_ ? body0 : body1;
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleSide->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxSide->getCollisionShape());
    result->setPersistentManifold(manifold_);

    const btTransform& boxPose = boxSide->getWorldTransform();
    btTransform local = boxPose.inverseTimes(capsuleSide->getWorldTransform());
    btVector3 halfAxis =
        local.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
    CapsuleBoxContact::Points points;
    int count = CapsuleBoxContact::generate(
        fromBt(local.getOrigin() + halfAxis), fromBt(local.getOrigin() - halfAxis),
        capsule->getRadius(), fromBt(box->getHalfExtentsWithMargin()),
        manifold_->getContactBreakingThreshold(), points);
    std::array<ManifoldWriter::NewPoint, CapsuleBoxContact::kMaxPoints> written;
    for (int i = 0; i < count; ++i) {
        const CapsuleBoxContact::Point& point = points[static_cast<std::size_t>(i)];
        written[static_cast<std::size_t>(i)] = {boxPose.getBasis() * toBt(point.normal),
                                                boxPose(toBt(point.onBox)), point.depth};
    }
    ManifoldWriter(*manifold_, ownManifold_, body0, body1, *result).write(written.data(), count);
}

btScalar CapsuleBoxAlgorithm::calculateTimeOfImpact(btCollisionObject* /*body0*/,
                                                    btCollisionObject* /*body1*/,
                                                    const btDispatcherInfo& /*info*/,
                                                    btManifoldResult* /*result*/) {
    // Continuous collision runs through the world's swept-sphere pass, not the algorithms.
    return 1.0f;
}

void CapsuleBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_ != nullptr && ownManifold_) {
        manifolds.push_back(manifold_);
    }
}

btCollisionAlgorithm* CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
    return new (memory) CapsuleBoxAlgorithm(info.m_manifold, info, body0, body1, m_swapped);
}

} // namespace engine::physics::detail
