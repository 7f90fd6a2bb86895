#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/detail/ObjectRecord.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <cstdint>
#include <memory>

namespace engine::core {
class Transform;
}

namespace engine::physics {
class Collider;
}

namespace engine::physics::detail {

// A Collider registered with the simulation.
struct ColliderRecord : ObjectRecord {
    // Pending: its body exists but is not in the simulation, so the collider waits.
    // Static / Trigger: a collision object of its own (a trigger may be attached to a body).
    // Member: one of the shapes of its body.
    enum class Role : std::uint8_t { Pending, Static, Trigger, Member };

    ColliderRecord() : ObjectRecord(Kind::Collider) {}

    Collider* owner = nullptr;
    Role role = Role::Pending;
    std::unique_ptr<btCollisionShape> shape;
    // Static and Trigger roles.
    std::unique_ptr<btCollisionObject> object;
    // Member: pose of the shape in the frame of the body's scene object.
    btTransform local = btTransform::getIdentity();
    // Lossy scale the shape was built with, and the shape's volume (mass distribution).
    math::Vector3 scale{1.0f, 1.0f, 1.0f};
    float volume = 1.0f;
    // The shape's centre in the collider object's frame (scaled).
    math::Vector3 center;

    std::uint32_t syncedVersion = 0;
    core::Transform* parent = nullptr;
};

} // namespace engine::physics::detail
