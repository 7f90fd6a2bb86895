#pragma once

#include "engine/physics/Collider.h"

namespace engine::physics {

// An oriented box: `size` is its full extent along the object's local axes.
class BoxCollider : public Collider {
public:
    CLIMB_REFLECTED(BoxCollider);

    BoxCollider() = default;
    explicit BoxCollider(const math::Vector3& size) : size_(size) {}

    const math::Vector3& size() const { return size_; }
    void setSize(const math::Vector3& size);

protected:
    detail::ShapeDesc shape() const override;

private:
    math::Vector3 size_{1.0f, 1.0f, 1.0f};
};

} // namespace engine::physics
