#pragma once

#include "engine/math/Vector3.h"

namespace engine::render {

// A half-line from `origin` along the unit vector `direction`.
struct Ray {
    math::Vector3 origin;
    math::Vector3 direction = math::Vector3::forward;

    constexpr math::Vector3 point(float distance) const { return origin + direction * distance; }
};

} // namespace engine::render
