#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <cstdint>

namespace engine::physics::detail {

struct BodyRecord;

// What the user pointer of each Bullet collision object of ours points at: a body, or a
// collider that has a collision object of its own (static colliders and triggers).
struct ObjectRecord {
    enum class Kind : std::uint8_t { Body, Collider };

    explicit ObjectRecord(Kind recordKind) : kind(recordKind) {}

    Kind kind;
    int layer = 0;
    bool trigger = false;
    // A body with no solid collider has nothing to touch.
    bool collidable = true;
    // Maintained for bodies: dynamic (not kinematic).
    bool dynamicBody = false;
    // The body this belongs to: the body itself, the owner of an attached collider, or null for
    // a static collider.
    BodyRecord* body = nullptr;
};

inline ObjectRecord* recordOf(const btCollisionObject* object) {
    return object ? static_cast<ObjectRecord*>(object->getUserPointer()) : nullptr;
}

} // namespace engine::physics::detail
