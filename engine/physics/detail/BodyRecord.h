#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/detail/ObjectRecord.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::core {
class Transform;
}

namespace engine::physics {
class Rigidbody;
}

namespace engine::physics::detail {

struct ColliderRecord;
struct JointRecord;

// A Rigidbody in the simulation.
struct BodyRecord : ObjectRecord {
    BodyRecord() : ObjectRecord(Kind::Body) {}

    Rigidbody* owner = nullptr;
    std::unique_ptr<btRigidBody> rigidBody;
    // The shape when two or more solid colliders belong to the body.
    std::unique_ptr<btCompoundShape> compound;
    // The shape while no solid collider belongs to the body.
    btEmptyShape emptyShape;
    // Solid colliders, in compound child order.
    std::vector<ColliderRecord*> members;
    // Triggers attached to the body (each has a collision object of its own).
    std::vector<ColliderRecord*> triggers;
    std::vector<JointRecord*> joints;

    // Bullet's body frame (centre of mass) in the frame of the body's scene object, and back.
    btTransform offset = btTransform::getIdentity();
    btTransform offsetInverse = btTransform::getIdentity();
    btVector3 localInertia{1.0f, 1.0f, 1.0f};
    btVector3 velocityBeforeStep{0.0f, 0.0f, 0.0f};

    // Transform::version() when the pose was last read or written.
    std::uint32_t syncedVersion = 0;
    // Hierarchy depth: parents write their pose back before their children.
    int depth = 0;
    core::Transform* parent = nullptr;
    // Set while colliders are collected, so the shape is built once.
    bool deferRebuild = false;
    bool leaving = false;
    // Active after the previous step.
    bool wasActive = true;

    // Interpolation: the object's simulated pose before the last step, whether the step moved
    // it, and whether its Transform shows a pose between the two rather than the simulated one.
    math::Vector3 drawnFromPosition;
    math::Quaternion drawnFromRotation;
    bool moving = false;
    bool drawn = false;
    // Scratch of a pose pass: the Transform is as the world last left it.
    bool untouched = false;
};

} // namespace engine::physics::detail
