#pragma once

#include "engine/core/DataAsset.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Reflected.h"
#include "engine/vcam/NoiseOctave.h"

#include <vector>

namespace engine::vcam {

// A camera-shake profile built from octaves of Perlin noise: a position part (world units along
// the camera's right, up and forward) and a rotation part (degrees of pitch, yaw and roll about
// the camera's own axes). Shared by every virtual camera that names it.
class NoiseSettings : public core::DataAsset {
public:
    CLIMB_REFLECTED(NoiseSettings);

    std::vector<NoiseOctave> position;
    std::vector<NoiseOctave> rotation;

    // The offsets at noise time `time` (seconds already scaled by any frequency gain), for a
    // camera whose noise starts at `seed`. Each axis of each octave reads its own row of the
    // noise field, so the axes move independently; each value lies in about [-amplitude,
    // amplitude]. Pure: the same inputs always give the same offsets.
    void sample(float time, float seed, math::Vector3& positionOffset,
                math::Vector3& rotationOffset) const;
};

} // namespace engine::vcam
