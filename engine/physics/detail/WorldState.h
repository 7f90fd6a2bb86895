#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/detail/BodyRegistry.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/ColliderRegistry.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/JointRegistry.h"
#include "engine/physics/detail/LayerMatrix.h"
#include "engine/physics/detail/WorldStepper.h"

#include <cstdint>
#include <optional>

namespace engine::physics {
class Collider;
class Joint;
class PhysicsWorld;
class Rigidbody;
} // namespace engine::physics

namespace engine::physics::detail {

// Everything behind PhysicsWorld: the Bullet world, the registries of the components in it,
// the per-step work, queries and settings.
class WorldState {
public:
    explicit WorldState(PhysicsWorld& owner);
    ~WorldState();
    WorldState(const WorldState&) = delete;
    WorldState& operator=(const WorldState&) = delete;

    // Component registration; each call is a no-op when it has nothing to do.
    void addBody(Rigidbody& body) { bodies_.add(body); }
    // `resolveColliders`: hand the body's colliders on (to a body above, static, or waiting);
    // otherwise they just wait (destructors).
    void removeBody(Rigidbody& body, bool resolveColliders) {
        bodies_.remove(body, resolveColliders);
    }
    // A body outside the simulation is being destroyed: colliders waiting for it move on.
    void bodyDestroyed(Rigidbody& body) { bodies_.destroyed(body); }
    void addCollider(Collider& collider) { colliders_.add(collider); }
    // `notify`: end the collider's pairs with callbacks (not from destructors).
    void removeCollider(Collider& collider, bool notify) { colliders_.remove(collider, notify); }
    void addJoint(Joint& joint) { joints_.add(joint); }
    void removeJoint(Joint& joint) { joints_.remove(joint); }

    // Changes made through the components' setters.
    void colliderShapeChanged(Collider& collider) { colliders_.shapeChanged(collider); }
    void colliderTriggerChanged(Collider& collider) { colliders_.triggerChanged(collider); }
    void bodySettingsChanged(Rigidbody& body) { bodies_.settingsChanged(body); }
    void bodyKinematicChanged(Rigidbody& body) { bodies_.kinematicChanged(body); }
    void jointLimitsChanged(Joint& joint) { joints_.limitsChanged(joint); }
    void jointFrameChanged(Joint& joint) { joints_.frameChanged(joint); }

    void step(float fixedStep) { stepper_.step(fixedStep); }
    // Once a frame after the engine's physics steps: interpolating bodies to their drawn poses.
    void drawFrame() { stepper_.drawFrame(); }
    std::optional<RaycastHit> raycast(const math::Vector3& origin, const math::Vector3& direction,
                                      float maxDistance, std::uint32_t layerMask, bool hitTriggers);

    math::Vector3 gravity() const;
    void setGravity(const math::Vector3& gravity);
    const LayerMatrix& layers() const { return bullet_.layers(); }
    void setLayerCollision(int a, int b, bool collide);
    int solverIterations() const;
    void setSolverIterations(int iterations);

    int bodyCount() const { return bodies_.count(); }
    int colliderCount() const { return colliders_.count(); }
    int connectedJointCount() const { return joints_.connectedCount(); }
    int touchingPairCount() const { return contacts_.touchingCount(); }

    // Module internals (tests).
    ConstraintSolver& solver() { return bullet_.solver(); }

private:
    BulletWorld bullet_;
    ContactTracker contacts_;
    JointRegistry joints_;
    BodyRegistry bodies_;
    ColliderRegistry colliders_;
    WorldStepper stepper_{bullet_, bodies_, colliders_, contacts_};
};

} // namespace engine::physics::detail
