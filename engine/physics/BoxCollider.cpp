/*
 * Holds a box's full edge lengths, reports each change to the simulation and supplies the Box
 * description.
 */
#include "engine/physics/BoxCollider.h"

namespace engine::physics {

void BoxCollider::setSize(const math::Vector3& size) {
    size_ = size;
    shapeChanged();
}

detail::ShapeDesc BoxCollider::shape() const {
    detail::ShapeDesc desc;
    desc.kind = detail::ShapeDesc::Kind::Box;
    desc.size = size_;
    return desc;
}

} // namespace engine::physics
