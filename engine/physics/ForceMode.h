#pragma once

namespace engine::physics {

// How Rigidbody::addForce, addTorque and addForceAtPosition read their vector.
enum class ForceMode {
    // Continuous, in newtons (newton-metres for torque): acts over the next step, scaled by
    // the inverse mass (inertia).
    Force,
    // At once, in newton-seconds: the velocity changes by impulse / mass.
    Impulse,
    // At once, mass ignored: the vector is added to the velocity.
    VelocityChange,
    // Continuous, mass ignored: the vector is an acceleration over the next step.
    Acceleration,
};

} // namespace engine::physics
