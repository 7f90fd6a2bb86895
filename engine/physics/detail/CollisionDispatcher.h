#pragma once

#include "engine/physics/detail/CapsuleBoxAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace engine::physics::detail {

// Bullet's dispatcher, except that pairs with a trigger are tested even when both sides rest
// (a static trigger must see a static or sleeping collider), pairs without a dynamic body or
// trigger are not tested at all, and capsules meet boxes through CapsuleBoxAlgorithm.
class CollisionDispatcher : public btCollisionDispatcher {
public:
    explicit CollisionDispatcher(btCollisionConfiguration* configuration);

    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;

private:
    CapsuleBoxAlgorithm::CreateFunc capsuleBox_;
    CapsuleBoxAlgorithm::CreateFunc boxCapsule_;
};

} // namespace engine::physics::detail
