#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/detail/BodyRecord.h"
#include "engine/physics/detail/ColliderRecord.h"
#include "engine/physics/detail/CollisionDispatcher.h"
#include "engine/physics/detail/CollisionFilter.h"
#include "engine/physics/detail/ConstraintSolver.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/DynamicsWorld.h"
#include "engine/physics/detail/JointRecord.h"
#include "engine/physics/detail/LayerMatrix.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine::core {
class Transform;
}

namespace engine::physics {
class Collider;
class Joint;
class PhysicsWorld;
class Rigidbody;
} // namespace engine::physics

namespace engine::physics::detail {

// Everything behind PhysicsWorld: the Bullet world, the records of the components in it and
// the per-step work (read moved transforms, step, write poses back, report contacts).
class WorldState {
public:
    explicit WorldState(PhysicsWorld& owner);
    ~WorldState();
    WorldState(const WorldState&) = delete;
    WorldState& operator=(const WorldState&) = delete;

    // Component registration; each call is a no-op when it has nothing to do.
    void addBody(Rigidbody& body);
    // `resolveColliders`: hand the body's colliders on (to a body above, static, or waiting);
    // otherwise they just wait (destructors).
    void removeBody(Rigidbody& body, bool resolveColliders);
    // A body outside the simulation is being destroyed: colliders waiting for it move on.
    void bodyDestroyed(Rigidbody& body);
    void addCollider(Collider& collider);
    // `notify`: end the collider's pairs with callbacks (not from destructors).
    void removeCollider(Collider& collider, bool notify);
    void addJoint(Joint& joint);
    void removeJoint(Joint& joint);

    // Changes made through the components' setters.
    void colliderShapeChanged(Collider& collider);
    void colliderTriggerChanged(Collider& collider);
    void bodySettingsChanged(Rigidbody& body);
    void bodyKinematicChanged(Rigidbody& body);
    void jointLimitsChanged(Joint& joint);
    void jointFrameChanged(Joint& joint);

    void step(float fixedStep);
    std::optional<RaycastHit> raycast(const math::Vector3& origin, const math::Vector3& direction,
                                      float maxDistance, std::uint32_t layerMask, bool hitTriggers);

    math::Vector3 gravity() const;
    void setGravity(const math::Vector3& gravity);
    const LayerMatrix& layers() const { return layers_; }
    void setLayerCollision(int a, int b, bool collide);
    int solverIterations() const;
    void setSolverIterations(int iterations);

    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int colliderCount() const;
    int connectedJointCount() const;
    int touchingPairCount() const { return contacts_.touchingCount(); }

private:
    using Role = ColliderRecord::Role;

    // Collider roles.
    Rigidbody* owningBody(const Collider& collider) const;
    void resolve(ColliderRecord& record);
    void leaveRole(ColliderRecord& record);
    void enterRole(ColliderRecord& record, Role role, BodyRecord* body);
    void buildShape(ColliderRecord& record);
    btTransform standalonePose(const ColliderRecord& record) const;
    btTransform memberPose(const BodyRecord& body, const ColliderRecord& member) const;
    void addStandaloneObject(ColliderRecord& record);
    void removeStandaloneObject(ColliderRecord& record);

    // Bodies.
    void rebuildBody(BodyRecord& body);
    void applySettings(BodyRecord& body);
    void applyMass(BodyRecord& body);
    void applyGravity(BodyRecord& body);
    void applyKinematic(BodyRecord& body);
    void applyContinuousCollision(BodyRecord& body);
    void placeBody(BodyRecord& body, bool teleport);
    btTransform objectPose(const core::Transform& transform) const;

    // Joints.
    void connect(JointRecord& joint);
    void disconnect(JointRecord& joint);
    void connectPendingJoints();
    void applyLimits(JointRecord& joint);

    // Per step.
    void flush();
    void syncBody(BodyRecord& body);
    void syncStandalone(ColliderRecord& record);
    void writeBack();
    void collectContacts();
    void refreshProxy(btCollisionObject& object);
    void wakeAround(const btCollisionObject& object);

    ColliderRecord* colliderAt(const ObjectRecord& record, int childIndex) const;

    PhysicsWorld& owner_;
    LayerMatrix layers_;
    CollisionFilter filter_{layers_};
    btDefaultCollisionConfiguration configuration_;
    CollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    ConstraintSolver solver_;
    DynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    ContactTracker contacts_;

    std::vector<std::unique_ptr<BodyRecord>> bodies_;        // parents before children
    std::vector<std::unique_ptr<ColliderRecord>> colliders_; // every role
    std::vector<std::unique_ptr<JointRecord>> joints_;
    std::vector<ColliderRecord*> resolveQueue_;
    std::vector<BodyRecord*> written_;
    bool orderDirty_ = false;
    bool layersDirty_ = false;
    // Some dynamic body sleeps: moving static colliders must wake bodies around them.
    bool anySleeping_ = true;
    bool stepping_ = false;
};

} // namespace engine::physics::detail
