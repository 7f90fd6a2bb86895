#pragma once

#include "engine/math/Vector3.h"
#include "engine/reflect/Reflected.h"

namespace engine::vcam {

// One layer of camera noise: per-axis amplitude and frequency (cycles of the noise per second
// of noise time, roughly). Zero amplitude leaves an axis still.
struct NoiseOctave {
    CLIMB_REFLECTED(NoiseOctave);

    math::Vector3 amplitude;
    math::Vector3 frequency = math::Vector3::one;
};

} // namespace engine::vcam
