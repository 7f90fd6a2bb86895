#pragma once

#include "engine/physics/detail/BodyRecord.h"
#include "engine/physics/detail/ColliderRecord.h"

#include <LinearMath/btTransform.h>
#include <memory>
#include <vector>

namespace engine::physics {
class Collider;
class PhysicsWorld;
class Rigidbody;
} // namespace engine::physics

namespace engine::physics::detail {

class BodyRegistry;
class BulletWorld;
class ContactTracker;

// The Colliders in the simulation and their roles: static or trigger objects of their own,
// shapes of a body, or waiting for their body to enter.
class ColliderRegistry {
public:
    ColliderRegistry(PhysicsWorld& owner, BulletWorld& bullet, BodyRegistry& bodies,
                     ContactTracker& contacts);
    ColliderRegistry(const ColliderRegistry&) = delete;
    ColliderRegistry& operator=(const ColliderRegistry&) = delete;

    void add(Collider& collider);
    // `notify`: end the collider's pairs with callbacks (not from destructors).
    void remove(Collider& collider, bool notify);
    void shapeChanged(Collider& collider);
    void triggerChanged(Collider& collider);
    // Takes every collision object out of the Bullet world and unlinks its component (the
    // world goes), then drops the records.
    void release();
    void clear();

    // Gives the collider the role its place in the hierarchy asks for now.
    void resolve(ColliderRecord& collider);
    void leaveRole(ColliderRecord& collider);
    // Colliders whose parent changed: resolved by resolveQueued() (they may belong to another
    // body now).
    void queueResolve(ColliderRecord& collider) { resolveQueue_.push_back(&collider); }
    void resolveQueued();

    // Builds the collider's shape at its current scale.
    void buildShape(ColliderRecord& collider);
    static btTransform standalonePose(const ColliderRecord& collider);
    // The member's pose in the frame of its body's scene object.
    static btTransform memberPose(const BodyRecord& body, const ColliderRecord& member);
    // The collider a Bullet object stands for (`childIndex`: the child of a compound body).
    static ColliderRecord* colliderAt(const ObjectRecord& record, int childIndex) {
        if (record.kind == ObjectRecord::Kind::Collider) {
            return const_cast<ColliderRecord*>(static_cast<const ColliderRecord*>(&record));
        }
        const auto& body = static_cast<const BodyRecord&>(record);
        if (body.members.size() == 1) {
            return body.members.front();
        }
        if (childIndex >= 0 && childIndex < static_cast<int>(body.members.size())) {
            return body.members[static_cast<std::size_t>(childIndex)];
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<ColliderRecord>>& list() const { return colliders_; }
    // Colliders with a role (not waiting).
    int count() const;

private:
    using Role = ColliderRecord::Role;

    Rigidbody* owningBody(const Collider& collider) const;
    void enterRole(ColliderRecord& collider, Role role, BodyRecord* body);
    void addStandaloneObject(ColliderRecord& collider);
    void removeStandaloneObject(ColliderRecord& collider);

    PhysicsWorld& owner_;
    BulletWorld& bullet_;
    BodyRegistry& bodies_;
    ContactTracker& contacts_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_; // every role
    std::vector<ColliderRecord*> resolveQueue_;
};

} // namespace engine::physics::detail
