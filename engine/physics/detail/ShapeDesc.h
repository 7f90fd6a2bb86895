#pragma once

#include "engine/math/Vector3.h"

namespace engine::physics::detail {

// What a collider asks the simulation to build, in its object's local units (before scale).
struct ShapeDesc {
    enum class Kind { Box, Sphere, Capsule };

    Kind kind = Kind::Box;
    math::Vector3 center;
    math::Vector3 size{1.0f, 1.0f, 1.0f}; // box
    float radius = 0.5f;                  // sphere, capsule
    float height = 2.0f;                  // capsule, end to end
    int axis = 1;                         // capsule: 0 = x, 1 = y, 2 = z
};

} // namespace engine::physics::detail
