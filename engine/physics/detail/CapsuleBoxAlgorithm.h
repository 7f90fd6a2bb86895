#pragma once

#include "engine/physics/detail/ManifoldAlgorithm.h"

namespace engine::physics::detail {

// Capsule against box for Bullet's dispatcher, in place of the general convex distance test:
// the exact nearest features of the capsule's segment and the box (CapsuleBoxContact), written
// into the pair's persistent manifold as Bullet's own algorithms do.
class CapsuleBoxAlgorithm : public ManifoldAlgorithm {
public:
    // `swapped`: the pair comes box first.
    CapsuleBoxAlgorithm(btPersistentManifold* sharedManifold,
                        const btCollisionAlgorithmConstructionInfo& info,
                        const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, bool swapped);

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;

private:
    bool swapped_ = false;
};

} // namespace engine::physics::detail
