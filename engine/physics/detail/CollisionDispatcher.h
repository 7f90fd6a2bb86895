#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace engine::physics::detail {

// Bullet's dispatcher, except that pairs with a trigger are tested even when both sides rest
// (a static trigger must see a static or sleeping collider), and pairs without a dynamic body
// or trigger are not tested at all.
class CollisionDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;
};

} // namespace engine::physics::detail
