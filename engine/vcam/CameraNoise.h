#pragma once

#include "engine/object/Ref.h"
#include "engine/reflect/Reflected.h"
#include "engine/vcam/NoiseSettings.h"

namespace engine::vcam {

// A virtual camera's shake: a noise profile with gains that code may change at any time.
struct CameraNoise {
    CLIMB_REFLECTED(CameraNoise);

    object::Ref<NoiseSettings> profile;
    // Scales every amplitude of the profile; 0 stops the shake.
    float amplitudeGain = 1.0f;
    // Scales how fast the camera's noise time runs; 0 freezes the shake where it is.
    float frequencyGain = 1.0f;
    // Where in the noise field this camera starts, so that cameras sharing a profile can shake
    // differently.
    float seed = 0.0f;
};

} // namespace engine::vcam
