#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace engine::physics {

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int direction) {
    direction_ = std::clamp(direction, 0, 2);
    shapeChanged();
}

detail::ShapeSpec CapsuleCollider::shape() const {
    detail::ShapeSpec spec;
    spec.kind = detail::ShapeSpec::Kind::Capsule;
    spec.radius = radius_;
    spec.height = height_;
    spec.axis = std::clamp(direction_, 0, 2);
    return spec;
}

} // namespace engine::physics
