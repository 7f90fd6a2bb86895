/*
 * Mixes two camera poses, lens included, by a single weight that may leave the range 0 to 1.
 */
#include "engine/vcam/CameraState.h"

#include "engine/math/MathUtil.h"
#include "engine/reflect/Reflect.h"

namespace engine::vcam {

// With fields of view 60 and 40, a weight of 0.5 gives 50 and an overshooting 1.1 gives 38.
LensSettings LensSettings::lerp(const LensSettings& a, const LensSettings& b, float t) {
    return {math::lerpUnclamped(a.fieldOfView, b.fieldOfView, t),
            math::lerpUnclamped(a.nearClipPlane, b.nearClipPlane, t),
            math::lerpUnclamped(a.farClipPlane, b.farClipPlane, t)};
}

// Builds a new value from both ends, so a caller may assign the result over either input.
CameraState CameraState::blend(const CameraState& a, const CameraState& b, float weight) {
    return {math::Vector3::lerpUnclamped(a.position, b.position, weight),
            math::Quaternion::slerpUnclamped(a.rotation, b.rotation, weight),
            LensSettings::lerp(a.lens, b.lens, weight)};
}

CLIMB_REFLECT(LensSettings) {
    type.field("fieldOfView", &LensSettings::fieldOfView)
        .field("nearClipPlane", &LensSettings::nearClipPlane)
        .field("farClipPlane", &LensSettings::farClipPlane);
}

} // namespace engine::vcam
