/*
 * Puts the engine's own box and capsule algorithms into Bullet's dispatch table, then decides for
 * each pair whether it is tested. Pairs with records on both sides go through CollisionFilter
 * first.
 */
#include "engine/physics/detail/CollisionDispatcher.h"

#include "engine/physics/detail/CollisionFilter.h"
#include "engine/physics/detail/ObjectRecord.h"

namespace engine::physics::detail {

CollisionDispatcher::CollisionDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration) {
    // The algorithm is shared with capsule-first pairs, so it must be told that the box comes
    // first here.
    boxCapsule_.m_swapped = true;
    registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox_);
    registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxCapsule_);
    registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &boxBox_);
}

bool CollisionDispatcher::needsCollision(const btCollisionObject* body0,
                                         const btCollisionObject* body1) {
    const ObjectRecord* a = recordOf(body0);
    const ObjectRecord* b = recordOf(body1);
    if (a == nullptr || b == nullptr) {
        return btCollisionDispatcher::needsCollision(body0, body1);
    }
    if (!CollisionFilter::pairActive(*a, *b)) {
        return false;
    }
    // Bullet's own test rejects pairs whose objects are both inactive; only the collide-with
    // checks are kept here.
    if (a->trigger || b->trigger) {
        return body0->checkCollideWith(body1) && body1->checkCollideWith(body0);
    }
    return btCollisionDispatcher::needsCollision(body0, body1);
}

} // namespace engine::physics::detail
