#include "engine/physics/SphereCollider.h"

namespace engine::physics {

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

detail::ShapeSpec SphereCollider::shape() const {
    detail::ShapeSpec spec;
    spec.kind = detail::ShapeSpec::Kind::Sphere;
    spec.radius = radius_;
    return spec;
}

} // namespace engine::physics
