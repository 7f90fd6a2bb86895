#pragma once

#include "engine/physics/detail/BodyRecord.h"

#include <LinearMath/btTransform.h>
#include <memory>
#include <vector>

namespace engine::core {
class Transform;
}

namespace engine::physics {
class PhysicsWorld;
class Rigidbody;
} // namespace engine::physics

namespace engine::physics::detail {

class BulletWorld;
class ColliderRegistry;
class JointRegistry;

// The Rigidbodies in the simulation: their records, their Bullet bodies built from the solid
// colliders they hold, and their settings.
class BodyRegistry {
public:
    BodyRegistry(PhysicsWorld& owner, BulletWorld& bullet, ColliderRegistry& colliders,
                 JointRegistry& joints);
    BodyRegistry(const BodyRegistry&) = delete;
    BodyRegistry& operator=(const BodyRegistry&) = delete;

    void add(Rigidbody& body);
    // `resolveColliders`: hand the body's colliders on (to a body above, static, or waiting);
    // otherwise they just wait (destructors).
    void remove(Rigidbody& body, bool resolveColliders);
    // A body outside the simulation is being destroyed: colliders waiting for it move on.
    void destroyed(Rigidbody& body);
    void settingsChanged(Rigidbody& body);
    void kinematicChanged(Rigidbody& body);
    // Takes every body out of the Bullet world and unlinks its component (the world goes),
    // then drops the records.
    void release();
    void clear();

    // Rebuilds the body's shape, mass and pose from its solid colliders.
    void rebuild(BodyRecord& body);
    // Puts the Bullet body at the pose of its Transform; a kinematic body moved without
    // `teleport` carries the move's velocity into the step.
    void place(BodyRecord& body, bool teleport);
    void applyGravity(BodyRecord& body);

    // Parents before children once the hierarchy changed, so that poses are written in order.
    void markOrderDirty() { orderDirty_ = true; }
    void sortParentsFirst();

    const std::vector<std::unique_ptr<BodyRecord>>& list() const { return bodies_; }
    int count() const { return static_cast<int>(bodies_.size()); }

    // Pose of a scene object in Bullet's types.
    static btTransform objectPose(const core::Transform& transform);
    static int depthOf(const core::Transform& transform);

private:
    void applySettings(BodyRecord& body);
    void applyMass(BodyRecord& body);
    void applyKinematic(BodyRecord& body);
    void applyContinuousCollision(BodyRecord& body);

    PhysicsWorld& owner_;
    BulletWorld& bullet_;
    ColliderRegistry& colliders_;
    JointRegistry& joints_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_; // parents before children
    bool orderDirty_ = false;
};

} // namespace engine::physics::detail
