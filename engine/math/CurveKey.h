#pragma once

namespace engine::math {

// One keyframe of a Curve. Tangents are slopes (value units per time unit); an infinite
// tangent (std::numeric_limits<float>::infinity()) makes the segment on that side a step.
struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;  // slope arriving from the previous key
    float outTangent = 0.0f; // slope leaving towards the next key

    constexpr bool operator==(const CurveKey&) const = default;
};

} // namespace engine::math
