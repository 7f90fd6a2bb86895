#pragma once

#include "engine/reflect/Reflected.h"

namespace engine::vcam {

// The optical settings a virtual camera hands to the real camera: full vertical field of view
// in degrees and the clip distances.
struct LensSettings {
    CLIMB_REFLECTED(LensSettings);

    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    // Each setting interpolated separately; t is not clamped.
    static LensSettings lerp(const LensSettings& a, const LensSettings& b, float t);

    bool operator==(const LensSettings&) const = default;
};

} // namespace engine::vcam
