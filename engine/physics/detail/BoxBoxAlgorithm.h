#pragma once

#include "engine/physics/detail/ManifoldAlgorithm.h"

namespace engine::physics::detail {

// Box against box for Bullet's dispatcher, in place of Bullet's box detector: the separating
// axis test and face clipping of BoxBoxContact, written into the pair's persistent manifold.
// Each pair keeps the axis that last separated it to try first.
class BoxBoxAlgorithm : public ManifoldAlgorithm {
public:
    BoxBoxAlgorithm(btPersistentManifold* sharedManifold,
                    const btCollisionAlgorithmConstructionInfo& info,
                    const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1);

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;

private:
    int separatingAxis_ = 0;
};

} // namespace engine::physics::detail
