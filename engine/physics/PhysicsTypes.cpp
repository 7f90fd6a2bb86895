// Type registry entries of the physics components. Every field goes through the component's
// setter, so a value loaded or changed from the console reaches the simulation at once.
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/Reflect.h"

namespace engine::physics {

// Links core::Component as the base, then pairs each property name with a getter and a setter. The
// strings are the names the registry knows the fields by, so they should stay the same when a C++
// method is renamed. Velocities are not listed, so they are runtime state that the registry
// doesn't carry.
CLIMB_REFLECT(Rigidbody) {
    type.base<core::Component>()
        .property("mass", &Rigidbody::mass, &Rigidbody::setMass)
        .property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setKinematic)
        .property("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity)
        .property("drag", &Rigidbody::drag, &Rigidbody::setDrag)
        .property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag)
        // RigidbodyConstraints bits: 1, 2, 4 freeze x, y, z positions; 8, 16, 32 rotations.
        .property(
            "constraints",
            [](const Rigidbody& body) { return static_cast<int>(body.constraints()); },
            [](Rigidbody& body, int bits) {
                // The mask 63 is 1+2+4+8+16+32, so just the six known flags get through. For
                // example 70 (64+4+2) becomes 6, which freezes the y and z positions, and -1
                // becomes 63, which freezes everything.
                body.setConstraints(static_cast<RigidbodyConstraints>(bits & 63));
            })
        .property("continuousCollision", &Rigidbody::continuousCollision,
                  &Rigidbody::setContinuousCollision)
        .property("interpolate", &Rigidbody::interpolate, &Rigidbody::setInterpolate);
}

// Holds what the collider shapes have in common. The box, sphere and capsule entries name Collider
// as their base, so isTrigger and center are described once, here.
CLIMB_REFLECT(Collider) {
    type.base<core::Component>()
        .property("isTrigger", &Collider::isTrigger, &Collider::setTrigger)
        .property("center", &Collider::center, &Collider::setCenter);
}

CLIMB_REFLECT(BoxCollider) {
    type.base<Collider>().property("size", &BoxCollider::size, &BoxCollider::setSize);
}

CLIMB_REFLECT(SphereCollider) {
    type.base<Collider>().property("radius", &SphereCollider::radius, &SphereCollider::setRadius);
}

CLIMB_REFLECT(CapsuleCollider) {
    type.base<Collider>()
        .property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius)
        .property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight)
        .property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
}

// The connectedBody property has the type object::Ref<Rigidbody>, while setConnectedBody takes
// what get() returns, so two lambdas wrap and unwrap it instead of plain member pointers.
CLIMB_REFLECT(Joint) {
    type.base<core::Component>()
        .property(
            "connectedBody",
            [](const Joint& joint) { return object::Ref<Rigidbody>(joint.connectedBody()); },
            [](Joint& joint, object::Ref<Rigidbody> body) { joint.setConnectedBody(body.get()); })
        .property("anchor", &Joint::anchor, &Joint::setAnchor)
        .property("axis", &Joint::axis, &Joint::setAxis)
        .property("enableCollision", &Joint::enableCollision, &Joint::setEnableCollision);
}

// Each limit has its own setter, so a change of both passes through a mixed state. Going from
// 0..30 to 40..90 with minAngle first gives 40..30 for a moment.
CLIMB_REFLECT(HingeJoint) {
    type.base<Joint>()
        .property("useLimits", &HingeJoint::useLimits, &HingeJoint::setUseLimits)
        .property("minAngle", &HingeJoint::minAngle, &HingeJoint::setMinAngle)
        .property("maxAngle", &HingeJoint::maxAngle, &HingeJoint::setMaxAngle);
}

CLIMB_REFLECT(ConeTwistJoint) {
    type.base<Joint>()
        .property("swingAxis", &ConeTwistJoint::swingAxis, &ConeTwistJoint::setSwingAxis)
        .property("swing1Limit", &ConeTwistJoint::swing1Limit, &ConeTwistJoint::setSwing1Limit)
        .property("swing2Limit", &ConeTwistJoint::swing2Limit, &ConeTwistJoint::setSwing2Limit)
        .property("twistLimit", &ConeTwistJoint::twistLimit, &ConeTwistJoint::setTwistLimit);
}

// A new component needs both a CLIMB_REFLECT block above and an entry in this list. Base types
// stand before the types derived from them.
void registerPhysicsTypes() {
    reflect::registerTypes<Rigidbody, Collider, BoxCollider, SphereCollider, CapsuleCollider, Joint,
                           HingeJoint, ConeTwistJoint>();
}

} // namespace engine::physics
