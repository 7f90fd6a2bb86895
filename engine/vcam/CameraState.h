#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/vcam/LensSettings.h"

namespace engine::vcam {

// One camera pose in world space with its lens: what a virtual camera computes each frame and
// what a brain writes into the real camera.
struct CameraState {
    math::Vector3 position;
    math::Quaternion rotation = math::Quaternion::identity;
    LensSettings lens;

    // Position lerped, rotation slerped along the shortest arc, lens lerped, all by `weight` of
    // b. The weight is not clamped, so custom blend curves may overshoot.
    static CameraState blend(const CameraState& a, const CameraState& b, float weight);

    bool operator==(const CameraState&) const = default;
};

} // namespace engine::vcam
