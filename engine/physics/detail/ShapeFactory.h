#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/detail/ShapeDesc.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <memory>

namespace engine::physics::detail {

// A Bullet shape sized for a collider under a scale.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    float volume = 0.0f;
    // The shape's centre in the collider object's frame (scaled, not rotated).
    math::Vector3 center;
};

class ShapeFactory {
public:
    static BuiltShape build(const ShapeDesc& desc, const math::Vector3& lossyScale);
};

} // namespace engine::physics::detail
