/*
 * Copies vectors and quaternions component by component between the engine's types and Bullet's,
 * with no change of axes, handedness or scale, and joins a rotation and a position into one rigid
 * Bullet pose.
 */
#pragma once

// Conversions between engine math and Bullet's; for engine/physics sources only.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace engine::physics::detail {

inline btVector3 toBt(const math::Vector3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(const math::Quaternion& q) {
    // Bullet's constructor takes the scalar part w last.
    return {q.x, q.y, q.z, q.w};
}
inline math::Vector3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline math::Quaternion fromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform toBt(const math::Quaternion& rotation, const math::Vector3& position) {
    return btTransform(toBt(rotation), toBt(position));
}

} // namespace engine::physics::detail
