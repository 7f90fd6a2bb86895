/*
 * Reduces a contact to one normal and one position by summing over its points and dividing by
 * their count. Both functions return zero instead of dividing when that count is zero.
 */
#include "CorvaneTools/core/Extensions/CollisionX.h"

namespace CorvaneTools::Core::Extensions {

CollisionX::Vector3 CollisionX::GetAverageNormal(const engine::physics::Contact& collision) {
    Vector3 sum;
    for (const engine::physics::ContactPoint& point : collision.points()) {
        sum += point.normal;
    }
    // Normalised after the division because a mean of diverging unit normals is shorter than one:
    // (1, 0, 0) and (0, 1, 0) average to (0.5, 0.5, 0), of length about 0.71.
    return collision.pointCount > 0 ? (sum / static_cast<float>(collision.pointCount)).normalized()
                                    : Vector3::zero;
}

CollisionX::Vector3 CollisionX::GetAverageCenter(const engine::physics::Contact& collision) {
    Vector3 sum;
    for (const engine::physics::ContactPoint& point : collision.points()) {
        sum += point.point;
    }
    return collision.pointCount > 0 ? sum / static_cast<float>(collision.pointCount)
                                    : Vector3::zero;
}

} // namespace CorvaneTools::Core::Extensions
