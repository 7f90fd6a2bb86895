#pragma once

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <LinearMath/btTransform.h>
#include <memory>

namespace engine::physics {
class Joint;
}

namespace engine::physics::detail {

struct BodyRecord;

// A Joint registered with the simulation; connected while `constraint` exists.
struct JointRecord {
    Joint* owner = nullptr;
    BodyRecord* bodyA = nullptr;
    // Null when connected to the world.
    BodyRecord* bodyB = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;

    // The joint frame in each scene object's frame (the world frame for a world connection),
    // fixed at the first connection so reconnecting keeps the relative pose.
    bool framesKnown = false;
    btTransform frameA = btTransform::getIdentity();
    btTransform frameB = btTransform::getIdentity();
    bool warned = false;
};

} // namespace engine::physics::detail
