#include "engine/physics/BoxCollider.h"

namespace engine::physics {

void BoxCollider::setSize(const math::Vector3& size) {
    size_ = size;
    shapeChanged();
}

detail::ShapeSpec BoxCollider::shape() const {
    detail::ShapeSpec spec;
    spec.kind = detail::ShapeSpec::Kind::Box;
    spec.size = size_;
    return spec;
}

} // namespace engine::physics
