/*
 * Judges pairs as Bullet's broadphase finds them, using the two objects' records and the layer
 * matrix. Objects without a record fall back to Bullet's group and mask bits.
 */
#include "engine/physics/detail/CollisionFilter.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>

namespace engine::physics::detail {

bool CollisionFilter::canPair(const ObjectRecord& a, const ObjectRecord& b,
                              const LayerMatrix& layers) {
    if (!a.collidable || !b.collidable || !layers.collide(a.layer, b.layer)) {
        return false;
    }
    if (a.trigger && b.trigger) {
        return false;
    }
    // Without the null check, two objects that both lack a body would count as sharing one, and a
    // static trigger would miss static colliders.
    if (a.body != nullptr && a.body == b.body) {
        return false;
    }
    return a.trigger || b.trigger || a.body != nullptr || b.body != nullptr;
}

bool CollisionFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                              btBroadphaseProxy* proxy1) const {
    const auto* a = recordOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const auto* b = recordOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (a == nullptr || b == nullptr) {
        // Both directions must match: group 1, mask 2 against group 2, mask 4 fails, as 1 & 4 is
        // 0.
        return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
               (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
    }
    return canPair(*a, *b, layers_);
}

} // namespace engine::physics::detail
