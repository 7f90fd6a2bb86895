/*
 * Keeps a Bullet world in step with the scene's bodies, colliders and joints. Components hold a
 * raw pointer to a record owned here, and a null pointer means not registered. A collider's role
 * decides whether it is part of a body's shape, has a collision object of its own or waits for a
 * body. A step flushes changed transforms into Bullet, simulates, writes moved bodies back and
 * then gathers contacts for the tracker to dispatch; raycasts flush first too. Body poses in
 * Bullet are those of the centre of mass, related to the scene object by the record's offset.
 */
#include "engine/physics/detail/WorldState.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ShapeFactory.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::physics::detail {

namespace {

// Solid colliders start touching closer than kContactOffset and stop beyond kContactBreak;
// triggers start overlapping at 0 and stop beyond kContactOffset.
constexpr float kContactOffset = 0.01f;
constexpr float kContactBreak = 0.03f;
constexpr float kPoseTolerance = 1e-5f;
constexpr float kScaleTolerance = 1e-6f;
// Rays longer than this lose too much precision in single floats.
constexpr float kMaxRayLength = 1e5f;

// Counts ancestors, so a root has depth 0. writeBack() sorts bodies by this to handle parents
// before their descendants.
int depthOf(const core::Transform& transform) {
    int depth = 0;
    for (const core::Transform* t = transform.parent(); t != nullptr; t = t->parent()) {
        ++depth;
    }
    return depth;
}

bool samePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > kPoseTolerance * kPoseTolerance) {
        return false;
    }
    // q and -q are the same rotation, hence the inner absolute value. The dot is the cosine of
    // half the angle between the two, so this tolerance allows about half a degree.
    return std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) <= kPoseTolerance;
}

// An exact comparison: it picks out the transforms whose multiplication can be skipped without
// changing the result.
bool isIdentity(const btTransform& t) {
    const btMatrix3x3& b = t.getBasis();
    return t.getOrigin().isZero() && b[0] == btVector3(1.0f, 0.0f, 0.0f) &&
           b[1] == btVector3(0.0f, 1.0f, 0.0f) && b[2] == btVector3(0.0f, 0.0f, 1.0f);
}

bool sameScale(const math::Vector3& a, const math::Vector3& b) {
    return std::fabs(a.x - b.x) <= kScaleTolerance && std::fabs(a.y - b.y) <= kScaleTolerance &&
           std::fabs(a.z - b.z) <= kScaleTolerance;
}

// A decay rate per second as Bullet's damping, which scales velocity by (1 - d)^dt.
float damping(float rate) {
    // With d = 1 - e^-rate, Bullet's factor becomes e^(-rate * dt). A rate of 2 gives d = 0.865,
    // and half a second then leaves 0.368 of the velocity, whatever the step length. Zero and
    // negative rates mean no damping.
    return rate > 0.0f ? 1.0f - std::exp(-rate) : 0.0f;
}

float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

// A frozen axis gets factor 0 and a free one 1; Bullet multiplies the velocity changes it makes by
// these, axis by axis.
btVector3 freeAxes(RigidbodyConstraints constraints, RigidbodyConstraints x, RigidbodyConstraints y,
                   RigidbodyConstraints z) {
    return {hasFlag(constraints, x) ? 0.0f : 1.0f, hasFlag(constraints, y) ? 0.0f : 1.0f,
            hasFlag(constraints, z) ? 0.0f : 1.0f};
}

// A frame whose first basis column is `first` and second lies in the plane of `first` and
// `second`.
btMatrix3x3 basisFrom(btVector3 first, btVector3 second) {
    // A zero axis cannot be normalized, so the x axis stands in for it.
    if (first.length2() < 1e-12f) {
        first = {1.0f, 0.0f, 0.0f};
    }
    first.normalize();
    // Take out the part of `second` along `first`. If next to nothing is left, the two were
    // parallel or `second` was zero, and a perpendicular direction is picked instead.
    btVector3 y = second - first * first.dot(second);
    if (y.length2() < 1e-8f) {
        btVector3 unused;
        btPlaneSpace1(first, y, unused);
    }
    y.normalize();
    btVector3 z = first.cross(y);
    // The constructor takes its values row by row, so the three vectors are interleaved to end up
    // as columns. z is first cross y, which keeps the frame right-handed.
    return {first.x(), y.x(), z.x(), first.y(), y.y(), z.y(), first.z(), y.z(), z.z()};
}

// Visits the objects whose bounds overlap a box and wakes the sleeping dynamic bodies among them,
// leaving out the object the search is about.
class Waker : public btBroadphaseAabbCallback {
public:
    explicit Waker(const btCollisionObject* self) : self_(self) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object != self_) {
            btRigidBody* body = btRigidBody::upcast(object);
            if (body != nullptr && !body->isStaticOrKinematicObject() && !body->isActive()) {
                body->activate(true);
            }
        }
        // True asks the broadphase to go on with the next proxy.
        return true;
    }

private:
    const btCollisionObject* self_;
};

class RayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), mask_(mask), triggers_(triggers) {}

    // Replaces Bullet's group and mask test: the ray's own layer mask decides, together with
    // whether triggers count and whether a body has a solid shape at all.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectRecord* record =
            recordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (record == nullptr || !record->collidable || (record->trigger && !triggers_)) {
            return false;
        }
        return (mask_ & LayerMatrix::bit(record->layer)) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        // For a compound, Bullet reports the child's index as the "triangle".
        childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        // Bullet reports a hit when it is nearer than the closest so far, so the index stored last
        // belongs to the hit the base class keeps.
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    int childIndex = -1;

private:
    std::uint32_t mask_;
    bool triggers_;
};

// Does nothing when the value is not in the list, so callers need not check first.
template <class T>
void eraseValue(std::vector<T*>& list, const T* value) {
    std::erase(list, value);
}

} // namespace

WorldState::WorldState(PhysicsWorld& owner) : owner_(owner) {
    world_.setGravity({0.0f, -9.81f, 0.0f});
    // Static colliders are only moved by us, and we update their bounds when we do.
    world_.setForceUpdateAllAabbs(false);
    // From here on the pair cache asks filter_ instead of comparing Bullet's group and mask bits.
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    // The solver stops iterating once an iteration changes the rows' velocities by no more than
    // about 1 cm/s (the threshold is on the square); settled piles get there early.
    world_.getSolverInfo().m_leastSquaresResidualThreshold = 1e-4f;
    bodies_.reserve(64);
    colliders_.reserve(256);
    joints_.reserve(32);
    resolveQueue_.reserve(32);
    written_.reserve(64);
}

WorldState::~WorldState() {
    // Constraints refer to their bodies, so they leave the world first. The owners' pointers are
    // cleared as well, which turns a later removal by a component into a no-op.
    for (auto& joint : joints_) {
        if (joint->constraint) {
            world_.removeConstraint(joint->constraint.get());
        }
        joint->owner->record_ = nullptr;
        joint->owner->world_ = nullptr;
    }
    for (auto& collider : colliders_) {
        if (collider->object) {
            world_.removeCollisionObject(collider->object.get());
        }
        collider->owner->record_ = nullptr;
        collider->owner->world_ = nullptr;
    }
    for (auto& body : bodies_) {
        world_.removeRigidBody(body->rigidBody.get());
        body->owner->record_ = nullptr;
        body->owner->world_ = nullptr;
    }
    // Bodies go before colliders because a body's Bullet shape may be, or may contain, a shape
    // owned by a collider record.
    joints_.clear();
    bodies_.clear();
    colliders_.clear();
    contacts_.clear();
}

// --- bodies ----------------------------------------------------------------------------------

void WorldState::addBody(Rigidbody& owner) {
    if (owner.record_ != nullptr) {
        return;
    }
    auto record = std::make_unique<BodyRecord>();
    BodyRecord& body = *record;
    body.owner = &owner;
    body.body = &body;
    body.layer = owner.sceneObject().layer();
    // The mass is kept above zero because Bullet reads zero as static. There is no motion state,
    // since writeBack() copies poses itself, and emptyShape fills in until rebuildBody() picks the
    // real one.
    btRigidBody::btRigidBodyConstructionInfo info(std::max(owner.mass_, 1e-4f), nullptr,
                                                  &body.emptyShape, body.localInertia);
    body.rigidBody = std::make_unique<btRigidBody>(info);
    body.rigidBody->setUserPointer(&body);
    // Set before the colliders are resolved: resolve() finds this body through record_ and would
    // otherwise leave them pending.
    owner.record_ = &body;
    owner.world_ = &owner_;
    core::Transform& transform = owner.transform();
    body.parent = transform.parent();
    body.depth = depthOf(transform);
    bodies_.push_back(std::move(record));
    orderDirty_ = true;

    // Colliders on this object and below now belong to it, unless a nearer body holds them.
    body.deferRebuild = true;
    // Each collider that joins would rebuild the body; with deferRebuild set, the one call after
    // the loop does it for the whole group.
    for (auto& collider : colliders_) {
        if (collider->owner->transform().isChildOf(transform)) {
            resolve(*collider);
        }
    }
    body.deferRebuild = false;
    rebuildBody(body);
    // Must come before addRigidBody(), which sorts the body into Bullet's lists by its flags, and
    // before the velocities below, because applyKinematic() zeroes them.
    applySettings(body);
    body.rigidBody->setLinearVelocity(toBt(owner.pendingVelocity_));
    body.rigidBody->setAngularVelocity(toBt(owner.pendingAngularVelocity_));
    // The pending values have been handed over; from here the velocity lives in the Bullet body.
    owner.pendingVelocity_ = {};
    owner.pendingAngularVelocity_ = {};
    world_.addRigidBody(body.rigidBody.get());
    applyGravity(body); // adding a body resets its gravity to the world's
    // The pose was just taken from the transform, so the next flush need not see it as a move.
    body.syncedVersion = transform.version();
    // Joints that were waiting for this body at either end can be built now that it is in the
    // world.
    connectPendingJoints();
}

void WorldState::removeBody(Rigidbody& owner, bool resolveColliders) {
    BodyRecord* body = owner.record_;
    if (body == nullptr) {
        return;
    }
    // Makes rebuildBody() return at once while the members leave below, one by one.
    body->leaving = true;
    // Constraints must leave before their bodies.
    std::vector<JointRecord*> joints = body->joints;
    // Works on a copy, because disconnect() erases from body->joints. The joint records stay
    // registered with their frames, so they can reconnect if a body comes back.
    for (JointRecord* joint : joints) {
        disconnect(*joint);
    }
    // Needs the body's proxy for its bounds, so it has to run before the removal.
    wakeAround(*body->rigidBody);
    world_.removeRigidBody(body->rigidBody.get());
    // Cleared before the colliders are resolved: owningBody() then passes over this body if it is
    // being destroyed, or finds it without a record and leaves them pending.
    owner.record_ = nullptr;
    owner.world_ = nullptr;
    eraseValue(written_, body);

    // A copy again, as leaveRole() erases from both lists.
    std::vector<ColliderRecord*> held = body->members;
    held.insert(held.end(), body->triggers.begin(), body->triggers.end());
    for (ColliderRecord* collider : held) {
        if (resolveColliders) {
            resolve(*collider);
        } else {
            // The collider is parked as pending, without a search for another body.
            leaveRole(*collider);
        }
    }
    // Frees the record, so it comes after the calls that still reach it through collider->body.
    std::erase_if(bodies_, [&](const auto& record) { return record.get() == body; });
}

void WorldState::bodyDestroyed(Rigidbody& owner) {
    // Colliders that waited for this body now go to a body above or become static.
    const core::Transform& transform = owner.transform();
    for (auto& collider : colliders_) {
        // Colliders in another role already have their place and are left alone.
        if (collider->role == Role::Pending && collider->owner->transform().isChildOf(transform)) {
            resolve(*collider);
        }
    }
}

void WorldState::rebuildBody(BodyRecord& body) {
    // A body that is still collecting members is rebuilt once afterwards, and one on its way out
    // not at all.
    if (body.deferRebuild || body.leaving) {
        return;
    }
    btRigidBody& rigidBody = *body.rigidBody;
    // The previous compound stays alive until the body stops using it.
    std::unique_ptr<btCompoundShape> previous = std::move(body.compound);
    // These defaults serve a body without solid colliders: it still moves and turns, with a
    // made-up inertia, but is marked not collidable below.
    btCollisionShape* shape = &body.emptyShape;
    btTransform offset = btTransform::getIdentity();
    btVector3 unitInertia(0.1f, 0.1f, 0.1f);
    // A single member lends its own shape without a compound. The offset becomes the member's
    // pose, which puts the body's origin at the shape's centre.
    if (body.members.size() == 1) {
        ColliderRecord& member = *body.members.front();
        shape = member.shape.get();
        offset = member.local;
        shape->calculateLocalInertia(1.0f, unitInertia);
    } else if (body.members.size() > 1) {
        auto compound =
            std::make_unique<btCompoundShape>(true, static_cast<int>(body.members.size()));
        float totalVolume = 0.0f;
        // First pass: children go in at their poses in the object's frame, from which the centre
        // of mass can be worked out.
        for (ColliderRecord* member : body.members) {
            compound->addChildShape(member->local, member->shape.get());
            totalVolume += member->volume;
        }
        std::vector<btScalar> masses;
        masses.reserve(body.members.size());
        for (ColliderRecord* member : body.members) {
            // Each member's share of the volume, adding up to 1, so the inertia comes out for unit
            // mass. Volumes 1 and 3 give 0.25 and 0.75.
            masses.push_back(member->volume / totalVolume);
        }
        btTransform principal;
        compound->calculatePrincipalAxisTransform(masses.data(), principal, unitInertia);
        btTransform toPrincipal = principal.inverse();
        // Second pass: Bullet takes the body's origin as its centre of mass and its inertia as
        // diagonal, so the children are expressed in the principal frame. Two equal boxes at x = 0
        // and x = 2 get a centre at x = 1. False puts off the bounds until the one recalculation
        // after the loop.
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
    // The order matters: mass reads the new localInertia, gravity is stored by Bullet as a force
    // and so needs the mass, and continuous collision measures the new shape.
    applyMass(body);
    applyGravity(body);
    applyContinuousCollision(body);
    // Placed as a teleport, so that a shifted centre of mass is not taken for motion.
    placeBody(body, true);
    if (rigidBody.getBroadphaseHandle() != nullptr) {
        refreshProxy(rigidBody);
        if (body.dynamicBody) {
            rigidBody.activate(true);
        }
    }
    // Joint frames are stored against the scene objects: rebuild them on the new body frame.
    if (!body.joints.empty()) {
        // Copied because disconnect() and connect() both change body.joints during the loop.
        std::vector<JointRecord*> joints = body.joints;
        for (JointRecord* joint : joints) {
            disconnect(*joint);
            connect(*joint);
        }
    }
}

// Sets up a body that is entering the simulation. It goes through applyKinematic() and so loses
// any velocity; bodySettingsChanged() covers later changes and keeps it.
void WorldState::applySettings(BodyRecord& body) {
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

void WorldState::applyMass(BodyRecord& body) {
    btRigidBody& rigidBody = *body.rigidBody;
    if (body.owner->kinematic_) {
        // In Bullet zero mass means immovable: contacts and joints cannot push the body.
        rigidBody.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        // A zero mass marks a body static, which would take it out of Bullet's lists of
        // moving bodies; ours stay kinematic.
        rigidBody.setCollisionFlags(rigidBody.getCollisionFlags() &
                                    ~btCollisionObject::CF_STATIC_OBJECT);
    } else {
        float mass = std::max(body.owner->mass_, 1e-4f);
        // localInertia is for unit mass, so a change of mass needs no rebuild of the shape.
        rigidBody.setMassProps(mass, body.localInertia * mass);
    }
    rigidBody.updateInertiaTensor();
}

void WorldState::applyGravity(BodyRecord& body) {
    btRigidBody& rigidBody = *body.rigidBody;
    bool useGravity = body.owner->useGravity_;
    int flags = rigidBody.getFlags();
    // The flag keeps Bullet from handing the body the world's gravity later; the value below is
    // what acts on it now. Both are needed to switch gravity off.
    rigidBody.setFlags(useGravity ? flags & ~BT_DISABLE_WORLD_GRAVITY
                                  : flags | BT_DISABLE_WORLD_GRAVITY);
    rigidBody.setGravity(useGravity ? world_.getGravity() : btVector3(0.0f, 0.0f, 0.0f));
}

void WorldState::applyKinematic(BodyRecord& body) {
    btRigidBody& rigidBody = *body.rigidBody;
    bool kinematic = body.owner->kinematic_;
    int flags = rigidBody.getCollisionFlags();
    rigidBody.setCollisionFlags(kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT
                                          : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body.dynamicBody = !kinematic;
    // Runs after the kinematic flag is set, and again on the way back, when it restores the real
    // mass and inertia. Gravity follows because it depends on the mass.
    applyMass(body);
    applyGravity(body);
    rigidBody.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    rigidBody.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    rigidBody.clearForces();
    if (kinematic) {
        // Kinematic bodies stay awake, so moves made through their transforms are picked up in
        // each step.
        rigidBody.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Forced, because Bullet's ordinary setter refuses to leave DISABLE_DEACTIVATION. The
        // timer restarts too, giving the body its full time before it may sleep.
        rigidBody.forceActivationState(ACTIVE_TAG);
        rigidBody.setDeactivationTime(0.0f);
    }
}

void WorldState::applyContinuousCollision(BodyRecord& body) {
    btRigidBody& rigidBody = *body.rigidBody;
    if (!body.owner->continuousCollision_ || body.members.empty()) {
        // A zero threshold switches the swept test off.
        rigidBody.setCcdMotionThreshold(0.0f);
        return;
    }
    btVector3 low;
    btVector3 high;
    rigidBody.getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
    btVector3 half = (high - low) * 0.5f;
    float thinnest = std::min({half.x(), half.y(), half.z()});
    // The sweep starts once a step moves the body further than this, and the sphere it uses fits
    // inside the thinnest side. A 1 x 1 x 0.2 box has a thinnest half extent of 0.1, which gives
    // 0.05 for both.
    rigidBody.setCcdMotionThreshold(thinnest * 0.5f);
    rigidBody.setCcdSweptSphereRadius(thinnest * 0.5f);
}

void WorldState::placeBody(BodyRecord& body, bool teleport) {
    // The velocity is not touched here, so a dynamic body moved through its transform goes on at
    // the speed it had.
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
        world_.refreshBounds(rigidBody);
        // A sleeping body may have been moved off its support and has to fall from the new place.
        if (body.dynamicBody) {
            rigidBody.activate(true);
        }
    }
}

// Leaves the scale out: buildShape() has already worked it into the shapes.
btTransform WorldState::objectPose(const core::Transform& transform) const {
    return toBt(transform.rotation(), transform.position());
}

void WorldState::bodySettingsChanged(Rigidbody& owner) {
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
            // The factors act on changes of velocity, so speed already present along a newly
            // frozen axis is taken out here: (3, -1, 0) with y frozen becomes (3, 0, 0).
            rigidBody.setLinearVelocity(velocity * rigidBody.getLinearFactor());
            rigidBody.setAngularVelocity(angular * rigidBody.getAngularFactor());
            rigidBody.activate(true);
        }
    }
}

void WorldState::bodyKinematicChanged(Rigidbody& owner) {
    if (BodyRecord* body = owner.record_) {
        // Switching either way starts from rest at the transform's present pose. Recording the
        // version keeps the next flush from placing the body a second time.
        applyKinematic(*body);
        placeBody(*body, true);
        body->syncedVersion = owner.transform().version();
    }
}

// --- colliders -------------------------------------------------------------------------------

void WorldState::addCollider(Collider& owner) {
    if (owner.record_ != nullptr) {
        return;
    }
    auto record = std::make_unique<ColliderRecord>();
    ColliderRecord& collider = *record;
    collider.owner = &owner;
    // The record keeps this value for its whole life; colliderTriggerChanged() makes a new record
    // instead of changing it.
    collider.trigger = owner.trigger_;
    collider.layer = owner.sceneObject().layer();
    owner.record_ = &collider;
    owner.world_ = &owner_;
    // The shape has to exist before resolve(), since entering a role puts it to use.
    buildShape(collider);
    colliders_.push_back(std::move(record));
    resolve(collider);
}

void WorldState::removeCollider(Collider& owner, bool notify) {
    ColliderRecord* collider = owner.record_;
    if (collider == nullptr) {
        return;
    }
    // Takes the shape out of its body or collision object while the record that owns it is still
    // alive.
    leaveRole(*collider);
    owner.record_ = nullptr;
    owner.world_ = nullptr;
    // The queue holds plain pointers, and flush() must not meet one to a freed record.
    eraseValue(resolveQueue_, collider);
    std::erase_if(colliders_, [&](const auto& record) { return record.get() == collider; });
    // Last, so that the callbacks see a consistent world.
    contacts_.colliderLeaving(owner, notify);
}

void WorldState::colliderShapeChanged(Collider& owner) {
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
            // Wakes what touched the old bounds; the second call below does the same for the new
            // bounds, which the refresh has put in place by then.
            wakeAround(*collider->object);
        }
        collider->object->setCollisionShape(collider->shape.get());
        collider->object->setWorldTransform(standalonePose(*collider));
        refreshProxy(*collider->object);
        if (!collider->trigger) {
            wakeAround(*collider->object);
        }
        break;
    case Role::Member:
        // The pose depends on the shape's centre, which may have changed along with its size.
        collider->local = memberPose(*collider->body, *collider);
        rebuildBody(*collider->body);
        break;
    // The new shape simply waits in the record until the collider gets a role.
    case Role::Pending:
        break;
    }
}

void WorldState::colliderTriggerChanged(Collider& owner) {
    if (owner.record_ != nullptr) {
        // Solid and trigger colliders differ in role, object flags and kind of contact, so the
        // collider leaves and enters again, ending its old contacts on the way.
        removeCollider(owner, true);
        // The callbacks run by the removal may have disabled or destroyed the owner, so its state
        // is asked for afterwards.
        if (owner.isActiveAndEnabled()) {
            addCollider(owner);
        }
    }
}

// Walks up from the collider's own object, so the nearest body wins. The result may have no record
// yet, which tells resolve() to wait for that body rather than make the collider static.
Rigidbody* WorldState::owningBody(const Collider& collider) const {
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

// Works out where a collider belongs and moves it there. Without a body above, it stands alone as
// a static or trigger; with a registered body it becomes a member or an attached trigger; with an
// unregistered body, or when being destroyed, it stays pending.
void WorldState::resolve(ColliderRecord& collider) {
    Collider& owner = *collider.owner;
    Role role = Role::Pending;
    BodyRecord* body = nullptr;
    if (!owner.isDestroyRequested()) {
        if (Rigidbody* holder = owningBody(owner)) {
            body = holder->record_;
            role = body == nullptr    ? Role::Pending
                   : collider.trigger ? Role::Trigger
                                      : Role::Member;
        } else {
            role = collider.trigger ? Role::Trigger : Role::Static;
        }
    }
    // Remembered so that a sync can tell a change of parent from a plain move.
    collider.parent = owner.transform().parent();
    // Stops here when nothing changed, which spares the body a rebuild.
    if (role == collider.role && body == collider.body) {
        return;
    }
    leaveRole(collider);
    enterRole(collider, role, body);
}

// Undoes enterRole() and leaves the collider pending with no body. Its shape stays in the record,
// ready for another role.
void WorldState::leaveRole(ColliderRecord& collider) {
    BodyRecord* body = collider.body;
    switch (collider.role) {
    case Role::Pending:
        break;
    case Role::Static:
    case Role::Trigger:
        removeStandaloneObject(collider);
        if (body != nullptr) {
            eraseValue(body->triggers, &collider);
        }
        break;
    case Role::Member:
        // Off the list first, so that the rebuild no longer includes this collider's shape.
        eraseValue(body->members, &collider);
        rebuildBody(*body);
        break;
    }
    collider.role = Role::Pending;
    collider.body = nullptr;
}

void WorldState::enterRole(ColliderRecord& collider, Role role, BodyRecord* body) {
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
        // The position in members is also the child index in the compound, and colliderAt() relies
        // on the two agreeing.
        body->members.push_back(&collider);
        rebuildBody(*body);
        break;
    }
}

// Replaces the record's shape, freeing one that is still there. Callers with a shape in use
// therefore move it out first and hold it until Bullet has the new one.
void WorldState::buildShape(ColliderRecord& collider) {
    math::Vector3 scale = collider.owner->transform().lossyScale();
    BuiltShape built = ShapeFactory::build(collider.owner->desc(), scale);
    collider.shape = std::move(built.shape);
    collider.volume = built.volume;
    collider.center = built.center;
    // The scale the shape was built for; a sync compares against it to decide on a rebuild.
    collider.scale = scale;
}

btTransform WorldState::standalonePose(const ColliderRecord& collider) const {
    const core::Transform& t = collider.owner->transform();
    math::Quaternion rotation = t.rotation();
    // The centre is already scaled and just needs turning into world axes.
    return toBt(rotation, t.position() + rotation * collider.center);
}

// The collider's pose as seen from the body's scene object, not from its centre of mass; it
// changes when the collider moves relative to the body.
btTransform WorldState::memberPose(const BodyRecord& body, const ColliderRecord& member) const {
    return objectPose(body.owner->transform()).inverse() * standalonePose(member);
}

void WorldState::addStandaloneObject(ColliderRecord& collider) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(collider.shape.get());
    // recordOf() reads this back as an ObjectRecord, which relies on that base sitting at the
    // start of the record.
    object->setUserPointer(&collider);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider.trigger) {
        // Bullet still finds the contacts, which tell of an overlap, but does not push the bodies
        // apart. Triggers attached to a body use such an object too, and follow its transform
        // through syncStandalone().
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    object->setCollisionFlags(flags);
    // Like Bullet's own static bodies: resting, so pairs with sleeping bodies are not tested.
    object->forceActivationState(ISLAND_SLEEPING);
    object->setWorldTransform(standalonePose(collider));
    collider.object = std::move(object);
    collider.syncedVersion = collider.owner->transform().version();
    world_.addCollisionObject(collider.object.get());
    // After the add, because wakeAround() takes its bounds from the proxy made there. Triggers
    // support nothing, so they wake nobody.
    if (!collider.trigger) {
        wakeAround(*collider.object);
    }
}

void WorldState::removeStandaloneObject(ColliderRecord& collider) {
    if (!collider.object) {
        return;
    }
    if (!collider.trigger) {
        // Bodies resting on this collider must start to fall; its proxy is gone after the removal.
        wakeAround(*collider.object);
    }
    world_.removeCollisionObject(collider.object.get());
    collider.object.reset();
}

ColliderRecord* WorldState::colliderAt(const ObjectRecord& record, int childIndex) const {
    if (record.kind == ObjectRecord::Kind::Collider) {
        return const_cast<ColliderRecord*>(static_cast<const ColliderRecord*>(&record));
    }
    const auto& body = static_cast<const BodyRecord&>(record);
    // A lone member's shape is used without a compound, so the child index means nothing here.
    if (body.members.size() == 1) {
        return body.members.front();
    }
    // An index of -1, or one outside the list, names no member and gives null.
    if (childIndex >= 0 && childIndex < static_cast<int>(body.members.size())) {
        return body.members[static_cast<std::size_t>(childIndex)];
    }
    return nullptr;
}

// --- joints ----------------------------------------------------------------------------------

void WorldState::addJoint(Joint& owner) {
    if (owner.record_ != nullptr) {
        return;
    }
    auto record = std::make_unique<JointRecord>();
    record->owner = &owner;
    owner.record_ = record.get();
    owner.world_ = &owner_;
    JointRecord& joint = *record;
    joints_.push_back(std::move(record));
    // May leave the joint unconnected when a body is not there yet; connectPendingJoints() tries
    // again whenever a body is added.
    connect(joint);
}

void WorldState::removeJoint(Joint& owner) {
    JointRecord* joint = owner.record_;
    if (joint == nullptr) {
        return;
    }
    disconnect(*joint);
    owner.record_ = nullptr;
    owner.world_ = nullptr;
    std::erase_if(joints_, [&](const auto& record) { return record.get() == joint; });
}

// Goes through the whole list, as a joint may wait for a body at either end; connect() returns
// quietly when one is still absent.
void WorldState::connectPendingJoints() {
    for (auto& joint : joints_) {
        if (!joint->constraint) {
            connect(*joint);
        }
    }
}

void WorldState::connect(JointRecord& joint) {
    if (joint.constraint) {
        return;
    }
    Joint& owner = *joint.owner;
    auto* own = owner.sceneObject().getComponent<Rigidbody>();
    if (own == nullptr) {
        // connect() is tried again with later bodies, so the flag limits the message to one per
        // joint.
        if (!joint.warned) {
            joint.warned = true;
            log::Log::warning("the joint on '" + owner.sceneObject().name() +
                              "' needs a Rigidbody on the same object");
        }
        return;
    }
    BodyRecord* a = own->record_;
    // The body exists but is not in the simulation, so the joint waits.
    if (a == nullptr) {
        return;
    }
    BodyRecord* b = nullptr;
    Rigidbody* other = nullptr;
    // No connected body set means the joint holds on to the world, and b stays null. One that is
    // set but cannot be found must not fall back to that.
    if (!owner.connectedBody_.id().isNone()) {
        other = owner.connectedBody_.get();
        if (other == nullptr || other->record_ == nullptr) {
            return; // destroyed (never replaced by the world) or not in the simulation yet
        }
        if (other == own) {
            if (!joint.warned) {
                joint.warned = true;
                log::Log::warning("the joint on '" + owner.sceneObject().name() +
                                  "' is connected to its own body");
            }
            return;
        }
        b = other->record_;
    }
    JointDesc desc = owner.desc();
    // Both frames are taken from one world frame at the present pose, so the joint starts without
    // an error to correct. Reconnecting skips this block and keeps the pose measured first.
    if (!joint.framesKnown) {
        const core::Transform& t = owner.transform();
        btVector3 origin = toBt(t.transformPoint(owner.anchor_));
        btVector3 mainAxis = toBt(t.transformDirection(owner.axis_));
        btVector3 secondAxis = toBt(t.transformDirection(desc.swingAxis));
        btMatrix3x3 basis = basisFrom(mainAxis, secondAxis);
        if (desc.kind == JointDesc::Kind::Hinge) {
            // Bullet hinges turn about the frame's z axis: rotate the columns.
            btVector3 x = basis.getColumn(1);
            btVector3 y = basis.getColumn(2);
            btVector3 z = basis.getColumn(0);
            // Columns 1, 2, 0 are a cyclic shift, which moves the main axis to z and keeps the
            // frame right-handed.
            basis.setValue(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
        }
        btTransform frame(basis, origin);
        joint.frameA = objectPose(own->transform()).inverse() * frame;
        joint.frameB = b ? objectPose(other->transform()).inverse() * frame : frame;
        joint.framesKnown = true;
    }
    // The stored frames are relative to the scene objects while Bullet measures from the centre of
    // mass, so the offset is taken out here.
    btTransform frameA = a->offsetInverse * joint.frameA;
    btTransform frameB = b ? b->offsetInverse * joint.frameB : joint.frameB;
    // For a world connection Bullet's shared fixed body is the other side, and frameB remains a
    // world frame.
    btRigidBody& bodyB = b ? *b->rigidBody : btTypedConstraint::getFixedBody();
    if (desc.kind == JointDesc::Kind::Hinge) {
        joint.constraint =
            std::make_unique<btHingeConstraint>(*a->rigidBody, bodyB, frameA, frameB, false);
    } else {
        joint.constraint =
            std::make_unique<btConeTwistConstraint>(*a->rigidBody, bodyB, frameA, frameB);
    }
    applyLimits(joint);
    // Bullet's second argument asks whether to disable collisions between the two bodies, hence
    // the negation.
    world_.addConstraint(joint.constraint.get(), !owner.enableCollision_);
    joint.bodyA = a;
    joint.bodyB = b;
    // Lets rebuildBody() and removeBody() find the constraints that depend on the body.
    a->joints.push_back(&joint);
    a->rigidBody->activate(true);
    if (b != nullptr) {
        b->joints.push_back(&joint);
        b->rigidBody->activate(true);
    }
}

// Takes the constraint away but leaves framesKnown set. Both bodies are woken, since either may
// have been hanging from it.
void WorldState::disconnect(JointRecord& joint) {
    if (!joint.constraint) {
        return;
    }
    world_.removeConstraint(joint.constraint.get());
    for (BodyRecord* body : {joint.bodyA, joint.bodyB}) {
        if (body != nullptr) {
            eraseValue(body->joints, &joint);
            body->rigidBody->activate(true);
        }
    }
    joint.constraint.reset();
    joint.bodyA = nullptr;
    joint.bodyB = nullptr;
}

void WorldState::applyLimits(JointRecord& joint) {
    JointDesc desc = joint.owner->desc();
    if (desc.kind == JointDesc::Kind::Hinge) {
        // The cast is sound because connect() chooses the constraint's type from the same
        // desc().kind.
        auto& hinge = static_cast<btHingeConstraint&>(*joint.constraint);
        // Limits of -45 and 90 degrees become about -0.785 and 1.571 radians. A minimum above the
        // maximum counts as no limits.
        if (desc.useLimits && desc.minAngle <= desc.maxAngle) {
            hinge.setLimit(radians(desc.minAngle), radians(desc.maxAngle));
        } else {
            hinge.setLimit(1.0f, -1.0f); // lower above upper: free
        }
    } else {
        auto& cone = static_cast<btConeTwistConstraint&>(*joint.constraint);
        // Bullet's first swing span is about the frame's z axis, the second about y.
        cone.setLimit(radians(desc.swing2Limit), radians(desc.swing1Limit),
                      radians(desc.twistLimit));
    }
}

void WorldState::jointLimitsChanged(Joint& owner) {
    JointRecord* joint = owner.record_;
    if (joint != nullptr && joint->constraint) {
        // Limits can change on the living constraint; the bodies are woken because a sleeping pair
        // would not react to them.
        applyLimits(*joint);
        for (BodyRecord* body : {joint->bodyA, joint->bodyB}) {
            if (body != nullptr) {
                body->rigidBody->activate(true);
            }
        }
    }
}

void WorldState::jointFrameChanged(Joint& owner) {
    if (JointRecord* joint = owner.record_) {
        disconnect(*joint);
        // Forgetting the frames makes connect() measure anchor and axes anew, with the bodies'
        // present pose as the rest pose.
        joint->framesKnown = false;
        connect(*joint);
    }
}

// --- stepping --------------------------------------------------------------------------------

void WorldState::step(float fixedStep) {
    // A nested step would change the world and the contact lists while the outer step is still
    // working through them.
    if (stepping_) {
        log::Log::error("PhysicsWorld::step was called from inside a physics callback; ignored");
        return;
    }
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(fixedStep > 0.0f)) {
        return;
    }
    // Clears the flag on leaving the function, even when a callback throws.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{stepping_};
    stepping_ = true;

    flush();
    // The solver changes velocities on impact; contacts report the ones from before it.
    for (auto& body : bodies_) {
        body->velocityBeforeStep = body->rigidBody->getLinearVelocity();
    }
    // No substeps: the engine already runs fixed steps.
    world_.stepSimulation(fixedStep, 0, fixedStep);
    // Transforms are written before the contacts are handled, and dispatch() comes last, so code
    // it calls finds the scene where the step left it.
    writeBack();
    collectContacts();
    contacts_.update();
    contacts_.dispatch();
}

void WorldState::flush() {
    // Refreshing the proxies makes Bullet judge their pairs again under the new layer rules.
    if (layersDirty_) {
        layersDirty_ = false;
        for (auto& body : bodies_) {
            refreshProxy(*body->rigidBody);
            if (body->dynamicBody) {
                body->rigidBody->activate(true); // it may rest on something it now ignores
            }
        }
        for (auto& collider : colliders_) {
            if (collider->object) {
                refreshProxy(*collider->object);
            }
        }
    }
    // Asked once per flush, so that moving static colliders can skip their search for sleepers
    // when there are none.
    anySleeping_ = std::any_of(bodies_.begin(), bodies_.end(), [](const auto& body) {
        return body->dynamicBody && !body->rigidBody->isActive();
    });
    for (auto& body : bodies_) {
        syncBody(*body);
    }
    for (auto& collider : colliders_) {
        if (collider->object) {
            syncStandalone(*collider);
        }
    }
    // Colliders whose parent changed may belong to another body now.
    for (std::size_t i = 0; i < resolveQueue_.size(); ++i) {
        // Put off until now because resolve() edits the bodies' member lists, which syncBody() is
        // still walking when it queues a collider.
        resolve(*resolveQueue_[i]);
    }
    resolveQueue_.clear();
}

void WorldState::syncBody(BodyRecord& body) {
    Rigidbody& owner = *body.owner;
    core::Transform& transform = owner.transform();
    if (int layer = owner.sceneObject().layer(); layer != body.layer) {
        body.layer = layer;
        refreshProxy(*body.rigidBody);
        if (body.dynamicBody) {
            body.rigidBody->activate(true);
        }
    }
    // Comparing versions spares an untouched body any matrix work.
    bool moved = transform.version() != body.syncedVersion;
    bool shapesMoved = false;
    bool rescaled = false;
    for (ColliderRecord* member : body.members) {
        core::Transform& memberTransform = member->owner->transform();
        if (memberTransform.version() == member->syncedVersion) {
            continue;
        }
        member->syncedVersion = memberTransform.version();
        // The member may belong to another body now, but it is still synced as part of this one
        // until flush() resolves it.
        if (memberTransform.parent() != member->parent) {
            resolveQueue_.push_back(member);
        }
        if (!sameScale(memberTransform.lossyScale(), member->scale)) {
            rescaled = true;
            continue;
        }
        btTransform local = memberPose(body, *member);
        // Moving the whole body changes its children's versions too, yet leaves their relative
        // poses alone; the comparison keeps such a move from counting as a change of shape.
        if (!samePose(local, member->local)) {
            member->local = local;
            shapesMoved = true;
        }
    }
    if (!moved && !shapesMoved && !rescaled) {
        return;
    }
    body.syncedVersion = transform.version();
    if (transform.parent() != body.parent) {
        body.parent = transform.parent();
        body.depth = depthOf(transform);
        // A new parent may change the depth, and writeBack() has to sort again.
        orderDirty_ = true;
    }
    if (rescaled) {
        // Holds the old shapes until rebuildBody() has given Bullet the new ones.
        std::vector<std::unique_ptr<btCollisionShape>> previous;
        for (ColliderRecord* member : body.members) {
            if (!sameScale(member->owner->transform().lossyScale(), member->scale)) {
                previous.push_back(std::move(member->shape));
                buildShape(*member);
            }
            // A scale also moves centres and child objects, so the poses of members that kept
            // their shape are renewed as well.
            member->local = memberPose(body, *member);
        }
        rebuildBody(body);
        return;
    }
    if (shapesMoved) {
        if (body.members.size() == 1) {
            body.offset = body.members.front()->local;
            body.offsetInverse = body.offset.inverse();
        } else {
            // The children move within the body frame that rebuildBody() last set; mass and
            // inertia are not worked out again here.
            for (std::size_t i = 0; i < body.members.size(); ++i) {
                body.compound->updateChildTransform(
                    static_cast<int>(i), body.offsetInverse * body.members[i]->local, false);
            }
            body.compound->recalculateLocalAabb();
        }
    }
    // Not a teleport: a kinematic body gets a velocity from this move and can push what it meets.
    placeBody(body, false);
}

void WorldState::syncStandalone(ColliderRecord& collider) {
    Collider& owner = *collider.owner;
    core::Transform& transform = owner.transform();
    if (int layer = owner.sceneObject().layer(); layer != collider.layer) {
        collider.layer = layer;
        // Bodies resting on this collider may no longer collide with its new layer.
        wakeAround(*collider.object);
        refreshProxy(*collider.object);
    }
    if (transform.version() == collider.syncedVersion) {
        return;
    }
    collider.syncedVersion = transform.version();
    if (transform.parent() != collider.parent) {
        resolveQueue_.push_back(&collider);
    }
    btCollisionObject& object = *collider.object;
    bool solid = !collider.trigger;
    if (solid && anySleeping_) {
        wakeAround(object); // bodies resting on the old place
    }
    if (!sameScale(transform.lossyScale(), collider.scale)) {
        // The old shape has to outlive the object's use of it, which ends at setCollisionShape().
        std::unique_ptr<btCollisionShape> previous = std::move(collider.shape);
        buildShape(collider);
        object.setCollisionShape(collider.shape.get());
        object.setWorldTransform(standalonePose(collider));
        refreshProxy(object);
    } else {
        object.setWorldTransform(standalonePose(collider));
        // The world does not update the bounds of resting objects by itself, so a moved one needs
        // this call for pairs and queries to find it.
        world_.updateSingleAabb(&object);
    }
    if (solid && anySleeping_) {
        // Bodies near the new place have to notice what arrived there.
        wakeAround(object);
    }
}

void WorldState::writeBack() {
    // A parent body must be written before the bodies below it; written later, it would carry
    // their finished poses along.
    if (orderDirty_) {
        // Insertion sort: stable, nearly sorted input, and no temporary buffer.
        for (std::size_t i = 1; i < bodies_.size(); ++i) {
            for (std::size_t j = i; j > 0 && bodies_[j - 1]->depth > bodies_[j]->depth; --j) {
                std::swap(bodies_[j - 1], bodies_[j]);
            }
        }
        orderDirty_ = false;
    }
    written_.clear();
    for (auto& body : bodies_) {
        bool active = body->rigidBody->isActive();
        // A body that fell asleep during the step still moved in it.
        if (body->dynamicBody && (active || body->wasActive)) {
            const btTransform& centre = body->rigidBody->getWorldTransform();
            // Most bodies are one collider centred on their object: nothing to undo.
            btTransform pose =
                isIdentity(body->offsetInverse) ? centre : centre * body->offsetInverse;
            // placeBody() set centre = object * offset, so multiplying by the inverse gives back
            // the object's pose.
            body->owner->transform().setPositionAndRotation(fromBt(pose.getOrigin()),
                                                            fromBt(pose.getRotation()));
            // Kinematic bodies do not get here: their transforms drive them, not the other way
            // round.
            written_.push_back(body.get());
        }
        body->wasActive = active;
    }
    // Versions last: a parent's write moves its children's transforms too.
    for (BodyRecord* body : written_) {
        body->syncedVersion = body->owner->transform().version();
        // Attached triggers are not brought up to date here, so the next flush sees their new
        // versions and moves their objects after the body.
        for (ColliderRecord* member : body->members) {
            member->syncedVersion = member->owner->transform().version();
        }
    }
}

void WorldState::collectContacts() {
    std::vector<TouchingPair>& out = contacts_.candidates();
    int manifolds = dispatcher_.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(i);
        int points = manifold->getNumContacts();
        // Bullet keeps manifolds for pairs whose bounds overlap, even without a contact point.
        if (points == 0) {
            continue;
        }
        const btCollisionObject* object0 = manifold->getBody0();
        const btCollisionObject* object1 = manifold->getBody1();
        const ObjectRecord* record0 = recordOf(object0);
        const ObjectRecord* record1 = recordOf(object1);
        // Manifolds of pairs that are no longer tested keep stale points: skip them.
        if (record0 == nullptr || record1 == nullptr ||
            !CollisionFilter::pairActive(*record0, *record1) ||
            !object0->checkCollideWith(object1) || !object1->checkCollideWith(object0)) {
            continue;
        }
        bool trigger = record0->trigger || record1->trigger;
        // Every point of a manifold belongs to the same pair of colliders.
        const btManifoldPoint& first = manifold->getContactPoint(0);
        ColliderRecord* collider0 = colliderAt(*record0, first.m_index0);
        ColliderRecord* collider1 = colliderAt(*record1, first.m_index1);
        if (collider0 == nullptr || collider1 == nullptr) {
            continue;
        }
        // The smallest distance decides for the whole pair; negative values are penetration.
        float nearest = first.getDistance();
        for (int p = 1; p < points; ++p) {
            nearest = std::min(nearest, manifold->getContactPoint(p).getDistance());
        }
        std::uint64_t id0 = collider0->owner->id().packed();
        std::uint64_t id1 = collider1->owner->id().packed();
        // A pair starts touching closer than it stops, so a resting pair does not flicker; the
        // tracker knows which pairs touched before.
        if (nearest > (trigger ? kContactOffset : kContactBreak)) {
            continue;
        }
        // Ordered by id, so a pair has the same key whichever way round Bullet holds it. The flag
        // records that the manifold's first body is the pair's second.
        bool swapped = id1 < id0;
        ColliderRecord* a = swapped ? collider1 : collider0;
        ColliderRecord* b = swapped ? collider0 : collider1;
        TouchingPair& pair = out.emplace_back();
        pair.key = PairKey{std::min(id0, id1), std::max(id0, id1), trigger};
        pair.manifold = manifold;
        // Solid colliders 0.02 apart pass the test above but are not close: enough to go on
        // touching, not to begin.
        pair.close = nearest <= (trigger ? 0.0f : kContactOffset);
        pair.swapped = swapped;
        // A collider without a body leaves the pair's body id and velocity at their defaults.
        if (a->body != nullptr) {
            pair.bodyA = a->body->owner->id();
            pair.velocityA = a->body->velocityBeforeStep;
        }
        if (b->body != nullptr) {
            pair.bodyB = b->body->owner->id();
            pair.velocityB = b->body->velocityBeforeStep;
        }
    }
}

void WorldState::refreshProxy(btCollisionObject& object) {
    // An object has no proxy until it is added to the world, and adding it uses its current state
    // anyway.
    if (object.getBroadphaseHandle() != nullptr) {
        world_.refreshBroadphaseProxy(&object);
    }
}

void WorldState::wakeAround(const btCollisionObject& object) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (proxy == nullptr) {
        return;
    }
    // Wider than kContactBreak, so that bodies counted as touching across a small gap are reached
    // as well.
    const btVector3 margin(0.05f, 0.05f, 0.05f);
    Waker waker(&object);
    broadphase_.aabbTest(proxy->m_aabbMin - margin, proxy->m_aabbMax + margin, waker);
}

// --- queries and settings --------------------------------------------------------------------

std::optional<RaycastHit> WorldState::raycast(const math::Vector3& origin,
                                              const math::Vector3& direction, float maxDistance,
                                              std::uint32_t layerMask, bool hitTriggers) {
    float length = direction.magnitude();
    // The negated comparisons also turn away NaN, and a zero direction would make the division
    // below meaningless.
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) {
        return std::nullopt;
    }
    // Brings in transforms changed since the last step, so the ray meets objects where the scene
    // has them.
    flush();
    // An infinite distance is allowed and ends up at the cap.
    float distance = std::min(maxDistance, kMaxRayLength);
    btVector3 from = toBt(origin);
    btVector3 to = from + toBt(direction / length) * distance;
    RayCallback callback(from, to, layerMask, hitTriggers);
    world_.rayTest(from, to, callback);
    if (!callback.hasHit()) {
        return std::nullopt;
    }
    const ObjectRecord* record = recordOf(callback.m_collisionObject);
    ColliderRecord* collider = record ? colliderAt(*record, callback.childIndex) : nullptr;
    // The hit cannot be traced to a collider, so it is reported as none.
    if (collider == nullptr) {
        return std::nullopt;
    }
    RaycastHit hit;
    hit.collider = collider->owner;
    hit.rigidbody = collider->body ? collider->body->owner : nullptr;
    hit.point = fromBt(callback.m_hitPointWorld);
    hit.normal = fromBt(callback.m_hitNormalWorld.normalized());
    // The fraction runs along the ray actually cast: 0.25 of a ray of 40 is 10.
    hit.distance = callback.m_closestHitFraction * distance;
    return hit;
}

math::Vector3 WorldState::gravity() const {
    return fromBt(world_.getGravity());
}

void WorldState::setGravity(const math::Vector3& gravity) {
    world_.setGravity(toBt(gravity));
    for (auto& body : bodies_) {
        // Bullet passes the new value to awake bodies that follow world gravity; this reaches the
        // sleeping ones too, before they are woken.
        applyGravity(*body);
        if (body->dynamicBody) {
            body->rigidBody->activate(true);
        }
    }
}

void WorldState::setLayerCollision(int a, int b, bool collide) {
    if (layers_.set(a, b, collide)) {
        // The next flush does the refresh, so a series of changes costs one pass over the world.
        layersDirty_ = true;
    }
}

int WorldState::solverIterations() const {
    return world_.getSolverInfo().m_numIterations;
}

void WorldState::setSolverIterations(int iterations) {
    // Zero and negative counts are raised to one iteration.
    world_.getSolverInfo().m_numIterations = std::max(iterations, 1);
}

// Leaves out colliders still waiting for a body, which take no part in the simulation.
int WorldState::colliderCount() const {
    return static_cast<int>(std::count_if(colliders_.begin(), colliders_.end(),
                                          [](const auto& c) { return c->role != Role::Pending; }));
}

// Joints that are registered but still wait for a body do not count.
int WorldState::connectedJointCount() const {
    return static_cast<int>(std::count_if(joints_.begin(), joints_.end(), [](const auto& joint) {
        return joint->constraint != nullptr;
    }));
}

} // namespace engine::physics::detail
