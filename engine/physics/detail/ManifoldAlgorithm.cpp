/*
 * Settles who owns a pair's contact manifold: a shared one is borrowed, while one made here is
 * reported to Bullet and released in the destructor.
 */
#include "engine/physics/detail/ManifoldAlgorithm.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <algorithm>

namespace engine::physics::detail {

namespace {

// Equal to the contact offset at which the world lets solid pairs begin touching; change the two
// together.
constexpr btScalar kNewPointDistance = 0.01f;

} // namespace

ManifoldAlgorithm::ManifoldAlgorithm(btPersistentManifold* sharedManifold,
                                     const btCollisionAlgorithmConstructionInfo& info,
                                     const btCollisionObjectWrapper* body0,
                                     const btCollisionObjectWrapper* body1,
                                     const btCollisionObject* first,
                                     const btCollisionObject* second)
    : btActivatingCollisionAlgorithm(info, body0, body1), manifold_(sharedManifold) {
    // manifold_ stays null when none was shared and the dispatcher says the pair needs no
    // contacts, so derived classes must check for that.
    if (manifold_ == nullptr && m_dispatcher->needsCollision(first, second)) {
        manifold_ = m_dispatcher->getNewManifold(first, second);
        ownManifold_ = true;
    }
}

ManifoldAlgorithm::~ManifoldAlgorithm() {
    if (ownManifold_ && manifold_ != nullptr) {
        m_dispatcher->releaseManifold(manifold_);
    }
}

btScalar ManifoldAlgorithm::calculateTimeOfImpact(btCollisionObject* /*body0*/,
                                                  btCollisionObject* /*body1*/,
                                                  const btDispatcherInfo& /*info*/,
                                                  btManifoldResult* /*result*/) {
    return 1.0f;
}

void ManifoldAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    // A shared manifold is left to its owner to report; listing it here as well would count it
    // twice.
    if (manifold_ != nullptr && ownManifold_) {
        manifolds.push_back(manifold_);
    }
}

// Requires a manifold, since its breaking threshold is read.
btScalar ManifoldAlgorithm::newPointDistance() const {
    return std::min(manifold_->getContactBreakingThreshold(), kNewPointDistance);
}

} // namespace engine::physics::detail
