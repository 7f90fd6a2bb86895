#pragma once

#include "engine/math/Vector3.h"

namespace engine::physics {

class Collider;
class Rigidbody;

// The nearest collider a ray met.
struct RaycastHit {
    Collider* collider = nullptr;
    // The collider's body; null for a static collider.
    Rigidbody* rigidbody = nullptr;
    math::Vector3 point;
    math::Vector3 normal;
    float distance = 0.0f;
};

} // namespace engine::physics
