#pragma once

#include "engine/math/Vector3.h"

namespace engine::audio {

// What a device voice plays with, pushed by the audio system every frame.
struct VoiceParams {
    float gain = 1.0f;  // 0..1, before the master gain
    float pitch = 1.0f; // playback rate, >= 0
    bool looping = false;
    // Where the sound is heard from, relative to the listener in the listener's own axes
    // (x right, y up, z forward). The origin means "inside the head": no panning, no fading.
    math::Vector3 position;
    // Distance fading: full gain up to minDistance, then inverse-distance down to maxDistance.
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
};

} // namespace engine::audio
