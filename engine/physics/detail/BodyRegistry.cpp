/*
 * Keeps one BodyRecord per simulated Rigidbody and translates the component's settings, colliders
 * and Transform into a Bullet body. On entry, add() gathers the colliders, builds the shape once,
 * applies the settings and then hands the body to Bullet. Later changes come in through rebuild()
 * for shapes, settingsChanged() for plain values and kinematicChanged() for the mode. Bullet
 * places a body by its centre of mass, so each record stores an offset between that frame and the
 * scene object's frame, and place() applies it. Components point back to their record, and those
 * pointers must be cleared before the record is freed.
 */
#include "engine/physics/detail/BodyRegistry.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/ColliderRegistry.h"
#include "engine/physics/detail/JointRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine::physics::detail {

namespace {

using Role = ColliderRecord::Role;

// A decay rate per second as Bullet's damping, which scales velocity by (1 - d)^dt.
float damping(float rate) {
    // Solving (1 - d)^dt = exp(-rate * dt) gives d = 1 - exp(-rate). A rate of 0.05 gives about
    // 0.0488, and a rate of 2 about 0.865, so d stays below 1 for ordinary rates. Zero and
    // negative rates mean no damping.
    return rate > 0.0f ? 1.0f - std::exp(-rate) : 0.0f;
}

// Builds a Bullet axis factor, where 1 leaves an axis free and 0 freezes it. Freezing x alone
// gives (0, 1, 1).
btVector3 freeAxes(RigidbodyConstraints constraints, RigidbodyConstraints x, RigidbodyConstraints y,
                   RigidbodyConstraints z) {
    return {hasFlag(constraints, x) ? 0.0f : 1.0f, hasFlag(constraints, y) ? 0.0f : 1.0f,
            hasFlag(constraints, z) ? 0.0f : 1.0f};
}

} // namespace

BodyRegistry::BodyRegistry(PhysicsWorld& owner, BulletWorld& bullet, ColliderRegistry& colliders,
                           JointRegistry& joints)
    : owner_(owner), bullet_(bullet), colliders_(colliders), joints_(joints) {
    bodies_.reserve(64);
}

// Takes rotation and position only. Scale is not part of the pose, so it must already be in the
// collider shapes.
btTransform BodyRegistry::objectPose(const core::Transform& transform) {
    return toBt(transform.rotation(), transform.position());
}

// Counts the ancestors: a root has depth 0 and its child depth 1. A parent therefore always has a
// smaller depth than its children, which is what sortParentsFirst() relies on.
int BodyRegistry::depthOf(const core::Transform& transform) {
    int depth = 0;
    for (const core::Transform* t = transform.parent(); t != nullptr; t = t->parent()) {
        ++depth;
    }
    return depth;
}

// Does nothing for a body that already has a record, so adopting the same component twice is
// harmless.
void BodyRegistry::add(Rigidbody& owner) {
    if (owner.record_ != nullptr) {
        return;
    }
    auto record = std::make_unique<BodyRecord>();
    BodyRecord& body = *record;
    body.owner = &owner;
    body.body = &body;
    body.layer = owner.sceneObject().layer();
    // Starts with the empty shape because the colliders are not known yet; rebuild() sets the real
    // shape and inertia. There is no motion state, as place() writes poses directly.
    btRigidBody::btRigidBodyConstructionInfo info(std::max(owner.mass_, 1e-4f), nullptr,
                                                  &body.emptyShape, body.localInertia);
    body.rigidBody = std::make_unique<btRigidBody>(info);
    body.rigidBody->setUserPointer(&body);
    owner.record_ = &body;
    owner.world_ = &owner_;
    core::Transform& transform = owner.transform();
    body.parent = transform.parent();
    body.depth = depthOf(transform);
    // Only the owning pointer moves. The record keeps its address, so the reference, owner.record_
    // and Bullet's user pointer stay valid.
    bodies_.push_back(std::move(record));
    orderDirty_ = true;

    // Colliders on this object and below now belong to it, unless a nearer body holds them.
    body.deferRebuild = true;
    for (const auto& collider : colliders_.list()) {
        if (collider->owner->transform().isChildOf(transform)) {
            colliders_.resolve(*collider);
        }
    }
    // Must be cleared before the call below, since rebuild() returns at once while it is set. Ten
    // colliders thus cost one rebuild instead of ten.
    body.deferRebuild = false;
    rebuild(body);
    applySettings(body);
    // Has to follow applySettings(), whose applyKinematic() zeroes both velocities. The pending
    // values are cleared afterwards, so they apply to one entry only.
    body.rigidBody->setLinearVelocity(toBt(owner.pendingVelocity_));
    body.rigidBody->setAngularVelocity(toBt(owner.pendingAngularVelocity_));
    owner.pendingVelocity_ = {};
    owner.pendingAngularVelocity_ = {};
    // Until this call the body has no broadphase handle, which is why rebuild() and place() skip
    // their broadphase updates above.
    bullet_.world().addRigidBody(body.rigidBody.get());
    applyGravity(body); // adding a body resets its gravity to the world's
    // Records that the Transform's present pose has been read, so it doesn't count as a later
    // move.
    body.syncedVersion = transform.version();
    joints_.connectPending();
}

void BodyRegistry::remove(Rigidbody& owner, bool resolveColliders) {
    BodyRecord* body = owner.record_;
    if (body == nullptr) {
        return;
    }
    // Makes rebuild() return early, so detaching the colliders one by one doesn't rebuild the
    // shape of a body that is going away.
    body->leaving = true;
    // Constraints must leave before their bodies.
    std::vector<JointRecord*> joints = body->joints;
    for (JointRecord* joint : joints) {
        joints_.disconnect(*joint);
    }
    bullet_.wakeAround(*body->rigidBody);
    bullet_.world().removeRigidBody(body->rigidBody.get());
    owner.record_ = nullptr;
    owner.world_ = nullptr;

    // Works on a copy of both lists, so the loop doesn't depend on the record's own lists while
    // colliders leave them. By now owner.record_ is null, and the component already counts as
    // outside the simulation.
    std::vector<ColliderRecord*> held = body->members;
    held.insert(held.end(), body->triggers.begin(), body->triggers.end());
    for (ColliderRecord* collider : held) {
        if (resolveColliders) {
            colliders_.resolve(*collider);
        } else {
            colliders_.leaveRole(*collider);
        }
    }
    // Frees the Bullet body and its compound, so this comes last and `body` dangles afterwards.
    // The remaining records keep their order and need no new sort.
    std::erase_if(bodies_, [&](const auto& record) { return record.get() == body; });
}

// Looks only at colliders in the Pending role; those held by another body keep their place.
void BodyRegistry::destroyed(Rigidbody& owner) {
    // Colliders that waited for this body now go to a body above or become static.
    const core::Transform& transform = owner.transform();
    for (const auto& collider : colliders_.list()) {
        if (collider->role == Role::Pending && collider->owner->transform().isChildOf(transform)) {
            colliders_.resolve(*collider);
        }
    }
}

// First half of the teardown: takes the bodies out of Bullet and cuts the components' pointers,
// but keeps the records alive. clear() then frees them. Calling clear() alone would leave both
// Bullet and the components with dangling pointers.
void BodyRegistry::release() {
    for (auto& body : bodies_) {
        bullet_.world().removeRigidBody(body->rigidBody.get());
        body->owner->record_ = nullptr;
        body->owner->world_ = nullptr;
    }
}

void BodyRegistry::clear() {
    bodies_.clear();
}

// Picks one of three shapes: the empty shape for no solid colliders, the collider's own shape for
// one, and a compound for more. It then refreshes everything that depends on the shape or its
// centre of mass.
void BodyRegistry::rebuild(BodyRecord& body) {
    if (body.deferRebuild || body.leaving) {
        return;
    }
    btRigidBody& rigidBody = *body.rigidBody;
    // The previous compound stays alive until the body stops using it.
    std::unique_ptr<btCompoundShape> previous = std::move(body.compound);
    btCollisionShape* shape = &body.emptyShape;
    btTransform offset = btTransform::getIdentity();
    // Inertia here is for a mass of 1, and applyMass() multiplies it by the real mass, so a mass
    // change needs no rebuild. A body without colliders gets this nominal value: at mass 5 it is
    // 0.5 about each axis.
    btVector3 unitInertia(0.1f, 0.1f, 0.1f);
    if (body.members.size() == 1) {
        ColliderRecord& member = *body.members.front();
        shape = member.shape.get();
        // With a single collider the body frame is simply the collider's frame, so no compound is
        // needed.
        offset = member.local;
        shape->calculateLocalInertia(1.0f, unitInertia);
    } else if (body.members.size() > 1) {
        auto compound =
            std::make_unique<btCompoundShape>(true, static_cast<int>(body.members.size()));
        float totalVolume = 0.0f;
        for (ColliderRecord* member : body.members) {
            compound->addChildShape(member->local, member->shape.get());
            totalVolume += member->volume;
        }
        std::vector<btScalar> masses;
        masses.reserve(body.members.size());
        for (ColliderRecord* member : body.members) {
            // Shares of the total volume add up to 1, which keeps the inertia per unit of mass.
            // Volumes 1 and 3 give 0.25 and 0.75.
            masses.push_back(member->volume / totalVolume);
        }
        btTransform principal;
        // Finds the centre of mass and the principal axes. With those shares at x = 0 and x = 4,
        // the centre lies at x = 3.
        compound->calculatePrincipalAxisTransform(masses.data(), principal, unitInertia);
        btTransform toPrincipal = principal.inverse();
        // Moves the children into the principal frame, since Bullet expects the centre of mass at
        // the shape's origin. In the example, without rotation, they end up at x = -3 and x = 1.
        // The false argument puts off the bounds, which are recalculated once after the loop.
        for (std::size_t i = 0; i < body.members.size(); ++i) {
            compound->updateChildTransform(static_cast<int>(i),
                                           toPrincipal * body.members[i]->local, false);
        }
        compound->recalculateLocalAabb();
        offset = principal;
        shape = compound.get();
        body.compound = std::move(compound);
    }
    body.offset = offset;
    body.offsetInverse = offset.inverse();
    body.localInertia = unitInertia;
    body.collidable = !body.members.empty();
    rigidBody.setCollisionShape(shape);
    // Reads body.localInertia, so it must come after the assignment above. Gravity follows because
    // Bullet turns the acceleration into a force with the current mass.
    applyMass(body);
    applyGravity(body);
    applyContinuousCollision(body);
    // The offset may have changed, so the same object pose now means another body pose.
    // Teleporting keeps Bullet from taking that shift for motion.
    place(body, true);
    if (rigidBody.getBroadphaseHandle() != nullptr) {
        bullet_.refreshProxy(rigidBody);
        if (body.dynamicBody) {
            rigidBody.activate(true);
        }
    }
    // Joint frames are stored against the scene objects: rebuild them on the new body frame.
    if (!body.joints.empty()) {
        // Iterates over a copy, because the joints are disconnected and connected again inside the
        // loop.
        std::vector<JointRecord*> joints = body.joints;
        for (JointRecord* joint : joints) {
            joints_.disconnect(*joint);
            joints_.connect(*joint);
        }
    }
}

// Full set-up on entry. It resets the velocities through applyKinematic(), so settingsChanged()
// repeats the other settings instead of calling this.
void BodyRegistry::applySettings(BodyRecord& body) {
    const Rigidbody& owner = *body.owner;
    btRigidBody& rigidBody = *body.rigidBody;
    rigidBody.setDamping(damping(owner.drag_), damping(owner.angularDrag_));
    using C = RigidbodyConstraints;
    rigidBody.setLinearFactor(
        freeAxes(owner.constraints_, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ));
    rigidBody.setAngularFactor(
        freeAxes(owner.constraints_, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ));
    applyKinematic(body);
    applyContinuousCollision(body);
}

void BodyRegistry::applyMass(BodyRecord& body) {
    btRigidBody& rigidBody = *body.rigidBody;
    if (body.owner->kinematic_) {
        rigidBody.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        // A zero mass marks a body static, which would take it out of Bullet's lists of
        // moving bodies; ours stay kinematic.
        rigidBody.setCollisionFlags(rigidBody.getCollisionFlags() &
                                    ~btCollisionObject::CF_STATIC_OBJECT);
    } else {
        float mass = std::max(body.owner->mass_, 1e-4f);
        rigidBody.setMassProps(mass, body.localInertia * mass);
    }
    rigidBody.updateInertiaTensor();
}

void BodyRegistry::applyGravity(BodyRecord& body) {
    btRigidBody& rigidBody = *body.rigidBody;
    bool useGravity = body.owner->useGravity_;
    int flags = rigidBody.getFlags();
    // The flag keeps Bullet from giving the body the world's gravity when it is added or when the
    // world's gravity changes.
    rigidBody.setFlags(useGravity ? flags & ~BT_DISABLE_WORLD_GRAVITY
                                  : flags | BT_DISABLE_WORLD_GRAVITY);
    rigidBody.setGravity(useGravity ? bullet_.world().getGravity() : btVector3(0.0f, 0.0f, 0.0f));
}

void BodyRegistry::applyKinematic(BodyRecord& body) {
    btRigidBody& rigidBody = *body.rigidBody;
    bool kinematic = body.owner->kinematic_;
    int flags = rigidBody.getCollisionFlags();
    rigidBody.setCollisionFlags(kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT
                                          : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // Set from the component here and read by place() and settingsChanged(), which go by the mode
    // the record is in.
    body.dynamicBody = !kinematic;
    applyMass(body);
    applyGravity(body);
    rigidBody.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    rigidBody.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    rigidBody.clearForces();
    if (kinematic) {
        // A kinematic body must not fall asleep, or moves of its Transform could be missed. The
        // state is forced in both branches because Bullet's ordinary setter refuses to leave
        // DISABLE_DEACTIVATION.
        rigidBody.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rigidBody.forceActivationState(ACTIVE_TAG);
        rigidBody.setDeactivationTime(0.0f);
    }
}

void BodyRegistry::applyContinuousCollision(BodyRecord& body) {
    btRigidBody& rigidBody = *body.rigidBody;
    if (!body.owner->continuousCollision_ || body.members.empty()) {
        // A zero threshold turns the swept test off in Bullet. A body without solid colliders has
        // no extent to derive one from.
        rigidBody.setCcdMotionThreshold(0.0f);
        return;
    }
    btVector3 low;
    btVector3 high;
    rigidBody.getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
    btVector3 half = (high - low) * 0.5f;
    // The thinnest half extent decides. Bounds of 1 by 0.2 by 2 give 0.1, so the sweep starts at
    // 0.05 units of motion in a step, with a sphere of radius 0.05 that fits inside the shape.
    float thinnest = std::min({half.x(), half.y(), half.z()});
    rigidBody.setCcdMotionThreshold(thinnest * 0.5f);
    rigidBody.setCcdSweptSphereRadius(thinnest * 0.5f);
}

void BodyRegistry::place(BodyRecord& body, bool teleport) {
    // Object pose times offset gives the centre of mass frame: an unrotated object at x = 10 with
    // an offset of x = 3 puts the body at x = 13.
    btTransform pose = objectPose(body.owner->transform()) * body.offset;
    btRigidBody& rigidBody = *body.rigidBody;
    rigidBody.setWorldTransform(pose);
    // A kinematic body moved without teleporting keeps its previous pose as the start of the
    // step, so Bullet derives its velocity from the move.
    if (teleport || body.dynamicBody) {
        rigidBody.setInterpolationWorldTransform(pose);
    }
    if (rigidBody.getBroadphaseHandle() != nullptr) {
        // Queries before the next step must find the body where it is now.
        bullet_.world().refreshBounds(rigidBody);
        if (body.dynamicBody) {
            rigidBody.activate(true);
        }
    }
}

void BodyRegistry::settingsChanged(Rigidbody& owner) {
    if (BodyRecord* body = owner.record_) {
        btRigidBody& rigidBody = *body->rigidBody;
        btVector3 velocity = rigidBody.getLinearVelocity();
        btVector3 angular = rigidBody.getAngularVelocity();
        bool kinematic = !body->dynamicBody;
        rigidBody.setDamping(damping(owner.drag_), damping(owner.angularDrag_));
        using C = RigidbodyConstraints;
        rigidBody.setLinearFactor(freeAxes(owner.constraints_, C::FreezePositionX,
                                           C::FreezePositionY, C::FreezePositionZ));
        rigidBody.setAngularFactor(freeAxes(owner.constraints_, C::FreezeRotationX,
                                            C::FreezeRotationY, C::FreezeRotationZ));
        applyMass(*body);
        applyGravity(*body);
        applyContinuousCollision(*body);
        if (!kinematic) {
            // Multiplying by the axis factors drops motion along axes that have just been frozen:
            // (3, 4, 0) with y frozen becomes (3, 0, 0). The body is then woken so that a sleeping
            // one reacts to the new settings.
            rigidBody.setLinearVelocity(velocity * rigidBody.getLinearFactor());
            rigidBody.setAngularVelocity(angular * rigidBody.getAngularFactor());
            rigidBody.activate(true);
        }
    }
}

void BodyRegistry::kinematicChanged(Rigidbody& owner) {
    if (BodyRecord* body = owner.record_) {
        applyKinematic(*body);
        // Teleports so that both of Bullet's poses agree, and the switch itself yields no
        // velocity.
        place(*body, true);
        body->syncedVersion = owner.transform().version();
    }
}

void BodyRegistry::sortParentsFirst() {
    if (!orderDirty_) {
        return;
    }
    // Insertion sort: stable, nearly sorted input, and no temporary buffer.
    for (std::size_t i = 1; i < bodies_.size(); ++i) {
        // The strict comparison leaves bodies of equal depth in their order. Depths 0, 2, 1 need
        // one swap to become 0, 1, 2.
        for (std::size_t j = i; j > 0 && bodies_[j - 1]->depth > bodies_[j]->depth; --j) {
            std::swap(bodies_[j - 1], bodies_[j]);
        }
    }
    orderDirty_ = false;
}

} // namespace engine::physics::detail
