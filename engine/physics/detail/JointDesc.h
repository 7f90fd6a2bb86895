#pragma once

#include "engine/math/Vector3.h"

namespace engine::physics::detail {

// What a joint asks the simulation to build; angles in degrees.
struct JointDesc {
    enum class Kind { Hinge, ConeTwist };

    Kind kind = Kind::Hinge;
    // Hinge.
    bool useLimits = false;
    float minAngle = 0.0f;
    float maxAngle = 0.0f;
    // Cone twist.
    float swing1Limit = 0.0f; // about the swing axis
    float swing2Limit = 0.0f; // about the axis normal to the twist and swing axes
    float twistLimit = 0.0f;  // about the twist axis, both ways
    math::Vector3 swingAxis{0.0f, 1.0f, 0.0f};
};

} // namespace engine::physics::detail
