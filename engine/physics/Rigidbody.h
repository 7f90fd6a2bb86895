#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace engine::physics {

class PhysicsWorld;
namespace detail {
struct BodyRecord;
class BodyRegistry;
class ColliderRegistry;
class JointRegistry;
} // namespace detail

// A simulated body. Its solid colliders are the enabled Colliders on its own scene object and
// on child objects that have no Rigidbody of their own nearer to them; their shapes form one
// compound whose centre of mass is the volume-weighted centre of the colliders.
//
// Dynamic bodies move under forces, gravity, contacts and joints and write their pose to their
// Transform after every step. Kinematic bodies follow their Transform (moving it moves the body
// at the next step, carrying the motion's velocity into contacts) and are not moved by anything
// else. Setting a dynamic body's Transform teleports it, keeping its velocity.
//
// Interpolation (on by default): physics steps at its own fixed rate, so a body drawn at its
// simulated pose would move unevenly from frame to frame. An interpolating dynamic body's
// Transform shows, outside the world's step, its pose between the last two steps at the point
// the game clock has reached (up to one step behind the simulation); position() and rotation()
// give the simulated pose. Setting the Transform from code still teleports the body there, and
// it is drawn from there on, with no blend from its old place.
//
// A body is in the simulation while the component is enabled and its object active; leaving
// removes it at once (its colliders wait for it) and coming back puts it in again at the pose
// of its Transform.
class Rigidbody : public core::Component {
public:
    CLIMB_REFLECTED(Rigidbody);

    using Vector3 = math::Vector3;
    using Quaternion = math::Quaternion;

    Rigidbody() = default;
    ~Rigidbody() override;

    // Mass in kilograms (clamped to at least 1e-4).
    float mass() const { return mass_; }
    void setMass(float mass);

    // Switchable at any time. Turning dynamic keeps the current pose and starts from zero
    // velocity unless a velocity is set afterwards.
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);

    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool useGravity);

    // Exponential decay rates of the linear and angular velocity, per second (0 = none).
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float angularDrag);

    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints constraints);

    // Draws the body between its last two simulated poses (see above).
    bool interpolate() const { return interpolate_; }
    void setInterpolate(bool interpolate) { interpolate_ = interpolate; }

    // Swept collision tests for fast bodies, so they don't pass through thin colliders.
    bool continuousCollision() const { return continuousCollision_; }
    void setContinuousCollision(bool enabled);

    // Velocity of the centre of mass, in units per second. Set while outside the simulation,
    // it applies when the body enters.
    Vector3 velocity() const;
    void setVelocity(const Vector3& velocity);
    // Radians per second about the world axes.
    Vector3 angularVelocity() const;
    void setAngularVelocity(const Vector3& angularVelocity);
    // Velocity of the body's material at a world point.
    Vector3 pointVelocity(const Vector3& worldPoint) const;

    // Ignored by kinematic bodies and bodies outside the simulation.
    void addForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vector3& force, const Vector3& worldPosition,
                            ForceMode mode = ForceMode::Force);

    // Pose of the body's scene object as simulated (its Transform outside the simulation).
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 worldCenterOfMass() const;

    bool isSleeping() const;
    void sleep();
    void wakeUp();

    bool isInSimulation() const { return record_ != nullptr; }

protected:
    bool receivesFrameSteps() const override { return false; }
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class detail::BodyRegistry;
    friend class detail::ColliderRegistry;
    friend class detail::JointRegistry;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    bool continuousCollision_ = false;
    bool interpolate_ = true;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    Vector3 pendingVelocity_;
    Vector3 pendingAngularVelocity_;

    PhysicsWorld* world_ = nullptr;
    detail::BodyRecord* record_ = nullptr;
};

} // namespace engine::physics
