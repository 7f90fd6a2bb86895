#pragma once

#include "engine/math/Vector3.h"
#include "engine/reflect/Reflected.h"

namespace engine::vcam {

// How a virtual camera follows its follow target: it keeps the framed point (the target's
// position plus targetOffset) `cameraDistance` in front of it along its own forward, shifted by
// cameraOffset along its own right and up. The camera's rotation is not changed by the body.
struct FramingBody {
    CLIMB_REFLECTED(FramingBody);

    // Distance from the framed point back to the camera, along the camera's forward.
    float cameraDistance = 10.0f;
    // Added to the target's position in world axes (e.g. to frame a point above the target).
    math::Vector3 targetOffset;
    // Camera-local shift (x right, y up, z forward) of the camera from its framed position,
    // which puts the target off centre.
    math::Vector3 cameraOffset;
    // Per camera axis (right, up, forward): seconds to close 99% of a gap to where the camera
    // should be. 0 follows hard, with no lag.
    math::Vector3 damping;
};

} // namespace engine::vcam
