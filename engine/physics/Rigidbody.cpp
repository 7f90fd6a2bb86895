/*
 * Stores the body's settings in fields and reports changes to the world's WorldState, while motion
 * calls act directly on the Bullet body in record_. world_ decides whether a setter has a world to
 * tell; record_ decides whether there is a body to read or move. Without a record, velocities wait
 * in the pending fields, poses come from the Transform and forces are dropped. With one,
 * velocities, forces and sleep requests take effect only while dynamicBody is set.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldState.h"

#include <algorithm>

namespace engine::physics {

using detail::fromBt;
using detail::toBt;

namespace {

// Multiplies component by component. With Bullet's linear or angular factor, a 0 removes motion on
// that axis: (3, 4, 5) with factor (1, 0, 1) gives (3, 0, 5).
btVector3 scaled(const btVector3& v, const btVector3& factor) {
    return {v.x() * factor.x(), v.y() * factor.y(), v.z() * factor.z()};
}

} // namespace

// world_ is a raw pointer used here whenever it is non-null, so it must be cleared before the
// world it points to goes away.
Rigidbody::~Rigidbody() {
    if (world_ != nullptr) {
        world_->state().removeBody(*this, false);
    }
}

void Rigidbody::onEnable() {
    PhysicsWorld::current().state().addBody(*this);
}

void Rigidbody::onDisable() {
    if (world_ != nullptr) {
        world_->state().removeBody(*this, true);
    }
}

void Rigidbody::onDestroy() {
    // Asks for the current world instead of using world_, so the world is also told about a body
    // whose world_ is null. With no world, nothing is done.
    if (PhysicsWorld* world = PhysicsWorld::currentOrNull()) {
        world->state().bodyDestroyed(*this);
    }
}

void Rigidbody::setMass(float mass) {
    // Bullet takes a mass of 0 to mean an immovable body, so zero and negative values become 1e-4.
    // The field is written before the world is told, because the call passes only the body; the
    // other setters keep the same order.
    mass_ = std::max(mass, 1e-4f);
    if (world_ != nullptr) {
        world_->state().bodySettingsChanged(*this);
    }
}

void Rigidbody::setKinematic(bool kinematic) {
    // Setting the same value again returns here, so stored velocities survive a redundant call.
    if (kinematic_ == kinematic) {
        return;
    }
    kinematic_ = kinematic;
    // Drops velocities stored before the switch. Outside the simulation, a starting velocity
    // therefore has to be set after this call.
    pendingVelocity_ = {};
    pendingAngularVelocity_ = {};
    if (world_ != nullptr) {
        world_->state().bodyKinematicChanged(*this);
    }
}

void Rigidbody::setUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    if (world_ != nullptr) {
        world_->state().bodySettingsChanged(*this);
    }
}

void Rigidbody::setDrag(float drag) {
    // A negative rate would make the velocity grow instead of decay.
    drag_ = std::max(drag, 0.0f);
    if (world_ != nullptr) {
        world_->state().bodySettingsChanged(*this);
    }
}

void Rigidbody::setAngularDrag(float angularDrag) {
    angularDrag_ = std::max(angularDrag, 0.0f);
    if (world_ != nullptr) {
        world_->state().bodySettingsChanged(*this);
    }
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    if (world_ != nullptr) {
        world_->state().bodySettingsChanged(*this);
    }
}

void Rigidbody::setContinuousCollision(bool enabled) {
    continuousCollision_ = enabled;
    if (world_ != nullptr) {
        world_->state().bodySettingsChanged(*this);
    }
}

math::Vector3 Rigidbody::velocity() const {
    return record_ ? fromBt(record_->rigidBody->getLinearVelocity()) : pendingVelocity_;
}

// Outside the simulation the value is stored as given, without the axis factor. Inside, a body
// that is not dynamic ignores the call.
void Rigidbody::setVelocity(const Vector3& velocity) {
    if (record_ == nullptr) {
        pendingVelocity_ = velocity;
        return;
    }
    if (record_->dynamicBody) {
        btRigidBody& body = *record_->rigidBody;
        // Bullet's setLinearVelocity does not apply the linear factor itself, so a locked axis
        // would move if the velocity were not scaled here.
        body.setLinearVelocity(scaled(toBt(velocity), body.getLinearFactor()));
        // A sleeping body is not integrated, so without waking it the new velocity would have no
        // effect.
        body.activate(true);
    }
}

math::Vector3 Rigidbody::angularVelocity() const {
    return record_ ? fromBt(record_->rigidBody->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vector3& angularVelocity) {
    if (record_ == nullptr) {
        pendingAngularVelocity_ = angularVelocity;
        return;
    }
    if (record_->dynamicBody) {
        btRigidBody& body = *record_->rigidBody;
        body.setAngularVelocity(scaled(toBt(angularVelocity), body.getAngularFactor()));
        body.activate(true);
    }
}

math::Vector3 Rigidbody::pointVelocity(const Vector3& worldPoint) const {
    if (record_ == nullptr) {
        return pendingVelocity_;
    }
    const btRigidBody& body = *record_->rigidBody;
    // Despite its name, Bullet's call expects an offset from the centre of mass along world axes,
    // hence the subtraction without a rotation.
    return fromBt(body.getVelocityInLocalPoint(toBt(worldPoint) - body.getCenterOfMassPosition()));
}

void Rigidbody::addForce(const Vector3& force, ForceMode mode) {
    // Unlike velocities, forces given outside the simulation are not kept for later.
    if (record_ == nullptr || !record_->dynamicBody) {
        return;
    }
    btRigidBody& body = *record_->rigidBody;
    btVector3 f = toBt(force);
    switch (mode) {
    case ForceMode::Force:
        body.applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Bullet divides the force by the mass, so multiplying first cancels it: 3 on a mass of 4
        // becomes a force of 12 and accelerates the body by 3.
        body.applyCentralForce(f * mass_);
        break;
    case ForceMode::Impulse:
        body.applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        // Adds to the velocity directly, so mass plays no part; the factor must then be applied by
        // hand, which Bullet's force and impulse calls do themselves.
        body.setLinearVelocity(body.getLinearVelocity() + scaled(f, body.getLinearFactor()));
        break;
    }
    body.activate(true);
}

void Rigidbody::addTorque(const Vector3& torque, ForceMode mode) {
    if (record_ == nullptr || !record_->dynamicBody) {
        return;
    }
    btRigidBody& body = *record_->rigidBody;
    btVector3 t = toBt(torque);
    // World inertia tensor, for the modes that ignore inertia.
    auto inertiaTimes = [&](const btVector3& v) {
        const btMatrix3x3& basis = body.getWorldTransform().getBasis();
        // A vector times a rotation matrix applies the transpose, which turns the world vector
        // into the body's frame, where the inertia is diagonal.
        btVector3 local = v * basis;
        btVector3 inverse = body.getInvInertiaDiagLocal();
        // An inverse of 0 marks an axis that cannot be turned; it yields 0 instead of a division
        // by zero. For example, (0.5, 0, 0.25) gives (2, 0, 4).
        btVector3 inertia(inverse.x() > 0 ? 1.0f / inverse.x() : 0.0f,
                          inverse.y() > 0 ? 1.0f / inverse.y() : 0.0f,
                          inverse.z() > 0 ? 1.0f / inverse.z() : 0.0f);
        return basis * scaled(local, inertia);
    };
    switch (mode) {
    case ForceMode::Force:
        body.applyTorque(t);
        break;
    case ForceMode::Acceleration:
        // Bullet later multiplies by the inverse inertia, which leaves the requested angular
        // acceleration.
        body.applyTorque(inertiaTimes(t));
        break;
    case ForceMode::Impulse:
        body.applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        body.setAngularVelocity(body.getAngularVelocity() + scaled(t, body.getAngularFactor()));
        break;
    }
    body.activate(true);
}

void Rigidbody::addForceAtPosition(const Vector3& force, const Vector3& worldPosition,
                                   ForceMode mode) {
    if (record_ == nullptr || !record_->dynamicBody) {
        return;
    }
    btRigidBody& body = *record_->rigidBody;
    btVector3 f = toBt(force);
    // The lever arm starts at the centre of mass, not at the object's origin. With the centre at
    // (1, 0, 0), a force (3, 0, 0) at (1, 2, 0) has arm (0, 2, 0) and torque (0, 0, -6).
    btVector3 arm = toBt(worldPosition) - body.getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force:
        body.applyForce(f, arm);
        break;
    case ForceMode::Acceleration:
        // Mass cancels for the linear part only; the resulting spin still depends on the inertia.
        body.applyForce(f * mass_, arm);
        break;
    case ForceMode::Impulse:
        body.applyImpulse(f, arm);
        break;
    case ForceMode::VelocityChange:
        body.applyImpulse(f * mass_, arm);
        break;
    }
    body.activate(true);
}

math::Vector3 Rigidbody::position() const {
    if (record_ == nullptr) {
        return transform().position();
    }
    // Bullet's transform sits at the centre of mass, and offsetInverse leads back to the object's
    // origin. Unrotated, with an offset of (0, 1, 0), a Bullet origin of (5, 3, 0) gives (5, 2,
    // 0).
    return fromBt((record_->rigidBody->getWorldTransform() * record_->offsetInverse).getOrigin());
}

math::Quaternion Rigidbody::rotation() const {
    if (record_ == nullptr) {
        return transform().rotation();
    }
    return fromBt((record_->rigidBody->getWorldTransform() * record_->offsetInverse).getRotation());
}

math::Vector3 Rigidbody::worldCenterOfMass() const {
    if (record_ == nullptr) {
        return transform().position();
    }
    return fromBt(record_->rigidBody->getCenterOfMassPosition());
}

bool Rigidbody::isSleeping() const {
    return record_ != nullptr && record_->rigidBody->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::sleep() {
    if (record_ != nullptr && record_->dynamicBody) {
        btRigidBody& body = *record_->rigidBody;
        // Clears the motion first, so that a later wake-up does not resume it.
        body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        // The forced variant sets the state even where setActivationState would refuse, as it does
        // while deactivation is disabled.
        body.forceActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::wakeUp() {
    if (record_ != nullptr && record_->dynamicBody) {
        record_->rigidBody->activate(true);
    }
}

} // namespace engine::physics
