#pragma once

#include "engine/physics/detail/BoxBoxAlgorithm.h"
#include "engine/physics/detail/CapsuleBoxAlgorithm.h"
#include "engine/physics/detail/CapsuleCapsuleAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace engine::physics::detail {

// Bullet's dispatcher, except that pairs with a trigger are tested even when both sides rest
// (a static trigger must see a static or sleeping collider), pairs without a dynamic body or
// trigger are not tested at all, capsules meet boxes through CapsuleBoxAlgorithm, capsules
// through CapsuleCapsuleAlgorithm and boxes meet boxes through BoxBoxAlgorithm.
//
// Its near callback does the work of Bullet's default one for every tracked pair, with the pair
// rules above checked once inline and no time-of-impact call unless the world asks for it.
class CollisionDispatcher final : public btCollisionDispatcher {
public:
    explicit CollisionDispatcher(btCollisionConfiguration* configuration);

    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;

    // Walks the tracked pairs straight through nearCallback (it never drops a pair), without
    // Bullet's per-pair virtual hop; another near callback or a sorted walk goes Bullet's way.
    void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;

    // The near callback installed by the constructor.
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);

private:
    bool pairNeedsTest(const btCollisionObject* body0, const btCollisionObject* body1);

    // Capsule-box is registered both ways round; the box-first one is swapped.
    AlgorithmCreateFunc<CapsuleBoxAlgorithm> capsuleBox_;
    AlgorithmCreateFunc<CapsuleBoxAlgorithm> boxCapsule_;
    AlgorithmCreateFunc<CapsuleCapsuleAlgorithm> capsuleCapsule_;
    AlgorithmCreateFunc<BoxBoxAlgorithm> boxBox_;
};

} // namespace engine::physics::detail
