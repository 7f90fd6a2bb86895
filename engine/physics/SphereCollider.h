#pragma once

#include "engine/physics/Collider.h"

namespace engine::physics {

// A sphere; under non-uniform scale its radius follows the largest axis.
class SphereCollider : public Collider {
public:
    CLIMB_REFLECTED(SphereCollider);

    SphereCollider() = default;
    explicit SphereCollider(float radius) : radius_(radius) {}

    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    detail::ShapeDesc shape() const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine::physics
