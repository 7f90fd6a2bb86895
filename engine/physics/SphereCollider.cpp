/*
 * Describes a sphere by its radius alone and reports each setRadius call through shapeChanged().
 */
#include "engine/physics/SphereCollider.h"

namespace engine::physics {

void SphereCollider::setRadius(float radius) {
    // Stored first, so that shape() already returns the new radius when shapeChanged() runs.
    radius_ = radius;
    shapeChanged();
}

detail::ShapeDesc SphereCollider::shape() const {
    detail::ShapeDesc desc;
    desc.kind = detail::ShapeDesc::Kind::Sphere;
    desc.radius = radius_;
    return desc;
}

} // namespace engine::physics
