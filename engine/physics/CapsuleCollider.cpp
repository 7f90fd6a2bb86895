/*
 * Keeps a capsule's measurements and axis, and packs them into a shape description.
 */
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

detail::ShapeDesc CapsuleCollider::shape() const {
    detail::ShapeDesc desc;
    desc.kind = detail::ShapeDesc::Kind::Capsule;
    desc.radius = radius_;
    desc.height = height_;
    // The constructor stores its direction unchecked, so the clamp is repeated here: a capsule
    // constructed with 5 gives axis 2.
    desc.axis = std::clamp(direction_, 0, 2);
    return desc;
}

} // namespace engine::physics
