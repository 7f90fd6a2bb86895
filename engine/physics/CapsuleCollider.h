#pragma once

#include "engine/physics/Collider.h"

namespace engine::physics {

// A capsule along one local axis (`direction` 0 = x, 1 = y, 2 = z). `height` is the full
// length including both caps; a height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
public:
    CLIMB_REFLECTED(CapsuleCollider);

    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, int direction = 1)
        : radius_(radius), height_(height), direction_(direction) {}

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }
    // Values outside 0..2 are clamped.
    void setDirection(int direction);

protected:
    detail::ShapeDesc shape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace engine::physics
