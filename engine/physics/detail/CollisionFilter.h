#pragma once

#include "engine/physics/detail/LayerMatrix.h"
#include "engine/physics/detail/ObjectRecord.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine::physics::detail {

// Decides which pairs of our collision objects Bullet tracks at all: the layer matrix, no
// trigger against trigger, nothing against its own body, and no static against static.
class CollisionFilter : public btOverlapFilterCallback {
public:
    explicit CollisionFilter(const LayerMatrix& layers) : layers_(layers) {}

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;

    static bool canPair(const ObjectRecord& a, const ObjectRecord& b, const LayerMatrix& layers);
    // Of the tracked pairs, those worth a narrowphase test and reported as touching: a trigger
    // or a dynamic body on one side (kinematic against static or kinematic is not).
    static bool pairActive(const ObjectRecord& a, const ObjectRecord& b) {
        return a.trigger || b.trigger || a.dynamicBody || b.dynamicBody;
    }

private:
    const LayerMatrix& layers_;
};

} // namespace engine::physics::detail
