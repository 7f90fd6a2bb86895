#pragma once

#include "engine/physics/detail/BoxBoxAlgorithm.h"
#include "engine/physics/detail/CapsuleBoxAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace engine::physics::detail {

// Bullet's dispatcher, except that pairs with a trigger are tested even when both sides rest
// (a static trigger must see a static or sleeping collider), pairs without a dynamic body or
// trigger are not tested at all, capsules meet boxes through CapsuleBoxAlgorithm and boxes meet
// boxes through BoxBoxAlgorithm.
class CollisionDispatcher : public btCollisionDispatcher {
public:
    explicit CollisionDispatcher(btCollisionConfiguration* configuration);

    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;

private:
    CapsuleBoxAlgorithm::CreateFunc capsuleBox_;
    CapsuleBoxAlgorithm::CreateFunc boxCapsule_;
    BoxBoxAlgorithm::CreateFunc boxBox_;
};

} // namespace engine::physics::detail
