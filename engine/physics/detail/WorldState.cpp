/*
 * Connects the Bullet world, the component registries and the stepper, and answers ray casts and
 * world-wide settings. A ray cast first flushes the stepper so that pending Transform changes
 * reach Bullet, then turns the hit object's record back into a component. Gravity and the
 * iteration count go to Bullet at once, while a layer change waits for the stepper's next flush.
 */
#include "engine/physics/detail/WorldState.h"

#include "engine/physics/detail/BulletMath.h"

#include <algorithm>

namespace engine::physics::detail {

namespace {

// Rays longer than this lose too much precision in single floats.
constexpr float kMaxRayLength = 1e5f;

class RayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), mask_(mask), triggers_(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectRecord* record =
            recordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (record == nullptr || !record->collidable || (record->trigger && !triggers_)) {
            return false;
        }
        return (mask_ & LayerMatrix::bit(record->layer)) != 0;
    }

    // Bullet hands in a hit no farther than the closest so far, so overwriting childIndex keeps it
    // paired with the base class's m_collisionObject.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        // For a compound, Bullet reports the child's index as the "triangle".
        childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    int childIndex = -1;

private:
    std::uint32_t mask_;
    bool triggers_;
};

} // namespace

// Members are built in declaration order, so bodies_ gets a reference to colliders_ before that
// exists: its constructor may keep the reference but not use it.
WorldState::WorldState(PhysicsWorld& owner)
    : joints_(owner, bullet_), bodies_(owner, bullet_, colliders_, joints_),
      colliders_(owner, bullet_, bodies_, contacts_) {}

// All three release() calls come before the first clear(), so no registry is cleared while another
// has yet to release. bullet_ is declared first and so destroyed last, after the registries that
// refer to it.
WorldState::~WorldState() {
    joints_.release();
    colliders_.release();
    bodies_.release();
    joints_.clear();
    bodies_.clear();
    colliders_.clear();
    contacts_.clear();
}

// --- queries and settings --------------------------------------------------------------------

std::optional<RaycastHit> WorldState::raycast(const math::Vector3& origin,
                                              const math::Vector3& direction, float maxDistance,
                                              std::uint32_t layerMask, bool hitTriggers) {
    float length = direction.magnitude();
    // Negated comparisons turn away NaN along with zero and negative values.
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) {
        return std::nullopt;
    }
    stepper_.flush();
    float distance = std::min(maxDistance, kMaxRayLength);
    btVector3 from = toBt(origin);
    btVector3 to = from + toBt(direction / length) * distance;
    RayCallback callback(from, to, layerMask, hitTriggers);
    bullet_.world().rayTest(from, to, callback);
    if (!callback.hasHit()) {
        return std::nullopt;
    }
    const ObjectRecord* record = recordOf(callback.m_collisionObject);
    ColliderRecord* collider =
        record ? colliders_.colliderAt(*record, callback.childIndex) : nullptr;
    if (collider == nullptr) {
        return std::nullopt;
    }
    RaycastHit hit;
    hit.collider = collider->owner;
    hit.rigidbody = collider->body ? collider->body->owner : nullptr;
    hit.point = fromBt(callback.m_hitPointWorld);
    hit.normal = fromBt(callback.m_hitNormalWorld.normalized());
    // The fraction is of the capped ray: with maxDistance 1e6 the ray is 1e5 long, and a fraction
    // of 0.25 means 25000.
    hit.distance = callback.m_closestHitFraction * distance;
    return hit;
}

math::Vector3 WorldState::gravity() const {
    return fromBt(bullet_.world().getGravity());
}

void WorldState::setGravity(const math::Vector3& gravity) {
    bullet_.world().setGravity(toBt(gravity));
    for (const auto& body : bodies_.list()) {
        bodies_.applyGravity(*body);
        // A sleeping body would stay put under the new gravity until something else woke it.
        if (body->dynamicBody) {
            body->rigidBody->activate(true);
        }
    }
}

void WorldState::setLayerCollision(int a, int b, bool collide) {
    if (bullet_.layers().set(a, b, collide)) {
        stepper_.markLayersDirty();
    }
}

int WorldState::solverIterations() const {
    return bullet_.world().getSolverInfo().m_numIterations;
}

void WorldState::setSolverIterations(int iterations) {
    bullet_.world().getSolverInfo().m_numIterations = std::max(iterations, 1);
}

} // namespace engine::physics::detail
