#include "engine/physics/detail/CollisionDispatcher.h"

#include "engine/physics/detail/CollisionFilter.h"
#include "engine/physics/detail/ObjectRecord.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

namespace engine::physics::detail {

CollisionDispatcher::CollisionDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration) {
    boxCapsule_.m_swapped = true;
    registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox_);
    registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxCapsule_);
    registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &capsuleCapsule_);
    registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &boxBox_);
    setNearCallback(&CollisionDispatcher::nearCallback);
}

bool CollisionDispatcher::needsCollision(const btCollisionObject* body0,
                                         const btCollisionObject* body1) {
    return pairNeedsTest(body0, body1);
}

inline bool CollisionDispatcher::pairNeedsTest(const btCollisionObject* body0,
                                               const btCollisionObject* body1) {
    const ObjectRecord* a = recordOf(body0);
    const ObjectRecord* b = recordOf(body1);
    if (a == nullptr || b == nullptr) {
        return btCollisionDispatcher::needsCollision(body0, body1);
    }
    if (!CollisionFilter::pairActive(*a, *b)) {
        return false;
    }
    // Resting pairs are left alone, except that a trigger sees what rests inside it.
    if (!a->trigger && !b->trigger && !body0->isActive() && !body1->isActive()) {
        return false;
    }
    return body0->checkCollideWith(body1) && body1->checkCollideWith(body0);
}

void CollisionDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache,
                                                    const btDispatcherInfo& info,
                                                    btDispatcher* dispatcher) {
    if (info.m_deterministicOverlappingPairs || getNearCallback() != &nearCallback) {
        btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, info, dispatcher);
        return;
    }
    btBroadphasePairArray& pairs = pairCache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        nearCallback(pairs[i], *this, info);
    }
}

void CollisionDispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                       const btDispatcherInfo& info) {
    // Installed only on this class, so the cast holds.
    auto& self = static_cast<CollisionDispatcher&>(dispatcher);
    const auto* object0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!self.pairNeedsTest(object0, object1)) {
        return;
    }
    btCollisionObjectWrapper wrapper0(nullptr, object0->getCollisionShape(), object0,
                                      object0->getWorldTransform(), -1, -1);
    btCollisionObjectWrapper wrapper1(nullptr, object1->getCollisionShape(), object1,
                                      object1->getWorldTransform(), -1, -1);
    // The pair keeps its algorithm (and with it its manifold) while it stays tracked.
    if (pair.m_algorithm == nullptr) {
        pair.m_algorithm =
            self.findAlgorithm(&wrapper0, &wrapper1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        if (pair.m_algorithm == nullptr) {
            return;
        }
    }
    btManifoldResult result(&wrapper0, &wrapper1);
    if (info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE) {
        pair.m_algorithm->processCollision(&wrapper0, &wrapper1, info, &result);
        return;
    }
    btScalar toi = pair.m_algorithm->calculateTimeOfImpact(const_cast<btCollisionObject*>(object0),
                                                           const_cast<btCollisionObject*>(object1),
                                                           info, &result);
    if (toi < info.m_timeOfImpact) {
        info.m_timeOfImpact = toi;
    }
}

} // namespace engine::physics::detail
