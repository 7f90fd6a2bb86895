/*
 * Tracks registered colliders and moves them between roles as their place in the hierarchy
 * changes. Adding one builds its shape, stores its record and resolves a role by searching up the
 * transforms for a body; a change of role undoes the old one before setting up the new. Static and
 * trigger colliders own a Bullet object here, while members lend their shape to a body that
 * BodyRegistry rebuilds. Collider and record point at each other, and a null record_ means the
 * collider is not registered.
 */
#include "engine/physics/detail/ColliderRegistry.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BodyRegistry.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/ShapeFactory.h"

#include <algorithm>

namespace engine::physics::detail {

ColliderRegistry::ColliderRegistry(PhysicsWorld& owner, BulletWorld& bullet, BodyRegistry& bodies,
                                   ContactTracker& contacts)
    : owner_(owner), bullet_(bullet), bodies_(bodies), contacts_(contacts) {
    colliders_.reserve(256);
    resolveQueue_.reserve(32);
}

void ColliderRegistry::add(Collider& owner) {
    if (owner.record_ != nullptr) {
        return;
    }
    // Allocated on its own so that its address stays fixed when colliders_ grows: the owner, the
    // body lists, the resolve queue and Bullet's user pointer hold it raw.
    auto record = std::make_unique<ColliderRecord>();
    ColliderRecord& collider = *record;
    collider.owner = &owner;
    collider.trigger = owner.trigger_;
    collider.layer = owner.sceneObject().layer();
    owner.record_ = &collider;
    owner.world_ = &owner_;
    // Must come before resolve(), since entering a role uses the shape and its centre.
    buildShape(collider);
    colliders_.push_back(std::move(record));
    resolve(collider);
}

void ColliderRegistry::remove(Collider& owner, bool notify) {
    ColliderRecord* collider = owner.record_;
    if (collider == nullptr) {
        return;
    }
    leaveRole(*collider);
    owner.record_ = nullptr;
    owner.world_ = nullptr;
    // A queued pointer left behind would dangle in resolveQueued() once the record is destroyed
    // below.
    std::erase(resolveQueue_, collider);
    std::erase_if(colliders_, [&](const auto& record) { return record.get() == collider; });
    // Last, so that the callbacks see a consistent world.
    contacts_.colliderLeaving(owner, notify);
}

// Skips leaveRole(), so no body is rebuilt or woken on the way out. The records stay, still owning
// their shapes and objects, until clear().
void ColliderRegistry::release() {
    for (auto& collider : colliders_) {
        if (collider->object) {
            bullet_.world().removeCollisionObject(collider->object.get());
        }
        collider->owner->record_ = nullptr;
        collider->owner->world_ = nullptr;
    }
}

// Destroys the shapes and objects, so release() has to run first: the Bullet world refers to the
// objects by raw pointer.
void ColliderRegistry::clear() {
    colliders_.clear();
}

void ColliderRegistry::shapeChanged(Collider& owner) {
    ColliderRecord* collider = owner.record_;
    if (collider == nullptr) {
        return;
    }
    // The old shape stays alive until nothing uses it.
    std::unique_ptr<btCollisionShape> previous = std::move(collider->shape);
    buildShape(*collider);
    switch (collider->role) {
    case Role::Static:
    case Role::Trigger:
        if (!collider->trigger) {
            // Woken at the old pose here and again at the new one below, so bodies resting on the
            // former surface notice it has gone.
            bullet_.wakeAround(*collider->object);
        }
        collider->object->setCollisionShape(collider->shape.get());
        collider->object->setWorldTransform(standalonePose(*collider));
        bullet_.refreshProxy(*collider->object);
        if (!collider->trigger) {
            bullet_.wakeAround(*collider->object);
        }
        break;
    case Role::Member:
        // The centre may have moved with the new shape, so the local pose is taken again before
        // the body is rebuilt from it.
        collider->local = memberPose(*collider->body, *collider);
        bodies_.rebuild(*collider->body);
        break;
    case Role::Pending:
        break;
    }
}

// Registers afresh because the record copies the trigger flag in add(), and both the role and the
// object's flags follow from that copy. The enabled check comes after remove(), whose callbacks
// can change the owner's state.
void ColliderRegistry::triggerChanged(Collider& owner) {
    if (owner.record_ != nullptr) {
        remove(owner, true);
        if (owner.isActiveAndEnabled()) {
            add(owner);
        }
    }
}

// The search starts at the collider's own object, so the nearest body wins. A skipped body does
// not end it: one further up can still take the collider.
Rigidbody* ColliderRegistry::owningBody(const Collider& collider) const {
    for (const core::Transform* t = &collider.transform(); t != nullptr; t = t->parent()) {
        for (core::Component* component : t->sceneObject().components()) {
            auto* body = dynamic_cast<Rigidbody*>(component);
            // A body being destroyed no longer holds colliders once it left the simulation.
            if (body != nullptr && (body->record_ != nullptr || !body->isDestroyRequested())) {
                return body;
            }
        }
    }
    return nullptr;
}

void ColliderRegistry::resolve(ColliderRecord& collider) {
    Collider& owner = *collider.owner;
    Role role = Role::Pending;
    BodyRecord* body = nullptr;
    if (!owner.isDestroyRequested()) {
        if (Rigidbody* holder = owningBody(owner)) {
            body = holder->record_;
            // A body without a record makes the collider wait instead of turning static. A trigger
            // keeps its own object but remembers the body it hangs from.
            role = body == nullptr    ? Role::Pending
                   : collider.trigger ? Role::Trigger
                                      : Role::Member;
        } else {
            role = collider.trigger ? Role::Trigger : Role::Static;
        }
    }
    collider.parent = owner.transform().parent();
    // Both must match: a trigger moved from one body to another keeps its role but still has to
    // change lists.
    if (role == collider.role && body == collider.body) {
        return;
    }
    leaveRole(collider);
    enterRole(collider, role, body);
}

void ColliderRegistry::resolveQueued() {
    // The size is read on every pass, so entries queued meanwhile are handled too. A duplicate is
    // harmless, as its second resolve finds nothing changed.
    for (std::size_t i = 0; i < resolveQueue_.size(); ++i) {
        resolve(*resolveQueue_[i]);
    }
    resolveQueue_.clear();
}

void ColliderRegistry::leaveRole(ColliderRecord& collider) {
    BodyRecord* body = collider.body;
    switch (collider.role) {
    case Role::Pending:
        break;
    case Role::Static:
    case Role::Trigger:
        removeStandaloneObject(collider);
        if (body != nullptr) {
            std::erase(body->triggers, &collider);
        }
        break;
    case Role::Member:
        // Taken off the list before the rebuild, so the body stops using a shape that may be
        // destroyed next.
        std::erase(body->members, &collider);
        bodies_.rebuild(*body);
        break;
    }
    collider.role = Role::Pending;
    collider.body = nullptr;
}

// Expects a collider in no role, as leaveRole() leaves it, with its shape built.
void ColliderRegistry::enterRole(ColliderRecord& collider, Role role, BodyRecord* body) {
    collider.role = role;
    collider.body = body;
    switch (role) {
    case Role::Pending:
        break;
    case Role::Static:
    case Role::Trigger:
        addStandaloneObject(collider);
        if (body != nullptr) {
            body->triggers.push_back(&collider);
        }
        break;
    case Role::Member:
        collider.local = memberPose(*body, collider);
        collider.syncedVersion = collider.owner->transform().version();
        body->members.push_back(&collider);
        bodies_.rebuild(*body);
        break;
    }
}

void ColliderRegistry::buildShape(ColliderRecord& collider) {
    math::Vector3 scale = collider.owner->transform().lossyScale();
    BuiltShape built = ShapeFactory::build(collider.owner->desc(), scale);
    // Frees the previous shape at once, so a caller whose shape is in use must move it out first,
    // as shapeChanged() does.
    collider.shape = std::move(built.shape);
    collider.volume = built.volume;
    collider.center = built.center;
    collider.scale = scale;
}

// The centre is already scaled, so it is only rotated: at position (5, 3, 0), turned half round z,
// a centre of (0, 1, 0) puts the shape at (5, 2, 0).
btTransform ColliderRegistry::standalonePose(const ColliderRecord& collider) {
    const core::Transform& t = collider.owner->transform();
    math::Quaternion rotation = t.rotation();
    return toBt(rotation, t.position() + rotation * collider.center);
}

// With an unrotated body at (10, 0, 0), a shape centred at (12, 1, 0) gets the local position (2,
// 1, 0).
btTransform ColliderRegistry::memberPose(const BodyRecord& body, const ColliderRecord& member) {
    return BodyRegistry::objectPose(body.owner->transform()).inverse() * standalonePose(member);
}

void ColliderRegistry::addStandaloneObject(ColliderRecord& collider) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(collider.shape.get());
    object->setUserPointer(&collider);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider.trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    object->setCollisionFlags(flags);
    // Like Bullet's own static bodies: resting, so pairs with sleeping bodies are not tested.
    object->forceActivationState(ISLAND_SLEEPING);
    object->setWorldTransform(standalonePose(collider));
    collider.object = std::move(object);
    collider.syncedVersion = collider.owner->transform().version();
    bullet_.world().addCollisionObject(collider.object.get());
    if (!collider.trigger) {
        bullet_.wakeAround(*collider.object);
    }
}

void ColliderRegistry::removeStandaloneObject(ColliderRecord& collider) {
    if (!collider.object) {
        return;
    }
    if (!collider.trigger) {
        bullet_.wakeAround(*collider.object);
    }
    // Leaves the world before it is destroyed, since Bullet does not own it.
    bullet_.world().removeCollisionObject(collider.object.get());
    collider.object.reset();
}

int ColliderRegistry::count() const {
    return static_cast<int>(std::count_if(colliders_.begin(), colliders_.end(),
                                          [](const auto& c) { return c->role != Role::Pending; }));
}

} // namespace engine::physics::detail
