#pragma once

#include "engine/physics/detail/ManifoldAlgorithm.h"

namespace engine::physics::detail {

// Capsule against capsule for Bullet's dispatcher, in place of the general convex algorithm
// (whose capsule shortcut this matches): one point between the nearest points of the two
// segments, written into the pair's persistent manifold, which keeps up to four over the steps.
class CapsuleCapsuleAlgorithm : public ManifoldAlgorithm {
public:
    CapsuleCapsuleAlgorithm(btPersistentManifold* sharedManifold,
                            const btCollisionAlgorithmConstructionInfo& info,
                            const btCollisionObjectWrapper* body0,
                            const btCollisionObjectWrapper* body1);

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
};

} // namespace engine::physics::detail
