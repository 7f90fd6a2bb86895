#pragma once

#include "engine/math/Vector2.h"

namespace CorvaneTools::TouchInput {

// Two-finger measurement on the first two touches of the platform's list: how much the fingers
// spread (pinch) and turned this frame. Shared data only; Calculate() rewrites the outputs.
class PinchDetector {
public:
    static constexpr float pinchTurnRatio = 1.5707964f; // pi / 2
    static constexpr float minTurnAngle = 0.1f;
    static constexpr float pinchRatio = 1.0f;
    static constexpr float minPinchDistance = 0.1f;
    static constexpr float panRatio = 1.0f;
    static constexpr float minPanDistance = 0.1f;
    static constexpr float minSwipeDistance = 0.1f;

    // Degrees turned since the previous frame (scaled by pinchTurnRatio), counter-clockwise
    // positive; 0 below minTurnAngle.
    static inline float turnAngleDelta = 0.0f;
    // Angle of the line from touch 0 to touch 1, degrees counter-clockwise from +x.
    static inline float turnAngle = 0.0f;
    // Pixels the fingers moved apart since the previous frame (negative when they close);
    // 0 up to minPinchDistance.
    static inline float pinchDistanceDelta = 0.0f;
    // Distance between the two fingers, pixels.
    static inline float pinchDistance = 0.0f;

    // Resets every output, then measures when exactly two fingers are down and at least one of
    // them moved this frame.
    static void Calculate();

    // Counter-clockwise angle in degrees of the line from p1 to p2, from the +x axis, in
    // [0, 360); 0 for a zero-length line.
    static float Angle(engine::math::Vector2 p1, engine::math::Vector2 p2);
};

} // namespace CorvaneTools::TouchInput
