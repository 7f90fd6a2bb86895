/*
 * Measures pinch and turn by comparing the line between two touches now with the same line one
 * frame earlier. No state carries over between calls: Calculate() clears the static outputs first,
 * so a frame without a measurement reads as zero.
 */
#include "CorvaneTools/input/PinchDetector.h"

#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"

#include <cmath>

namespace CorvaneTools::TouchInput {

using engine::input::Input;
using engine::input::Touch;
using engine::input::TouchPhase;
using engine::math::Vector2;

void PinchDetector::Calculate() {
    turnAngleDelta = 0.0f;
    turnAngle = 0.0f;
    pinchDistanceDelta = 0.0f;
    pinchDistance = 0.0f;

    if (Input::touchCount() != 2) {
        return;
    }
    const Touch& first = Input::touch(0);
    const Touch& second = Input::touch(1);
    if (first.phase != TouchPhase::Moved && second.phase != TouchPhase::Moved) {
        return;
    }
    // Subtracting the frame's movement gives the earlier positions. If one finger stays at (0, 0)
    // and the other goes from (100, 0) to (110, 0), the distance is 110 and its delta 10.
    const Vector2 firstBefore = first.position - first.deltaPosition;
    const Vector2 secondBefore = second.position - second.deltaPosition;

    pinchDistance = Vector2::distance(first.position, second.position);
    pinchDistanceDelta = pinchDistance - Vector2::distance(firstBefore, secondBefore);
    // Pinch and turn have separate thresholds, so one can be zeroed while the other is reported.
    if (std::fabs(pinchDistanceDelta) <= minPinchDistance) {
        pinchDistance = 0.0f;
        pinchDistanceDelta = 0.0f;
    }

    turnAngle = Angle(first.position, second.position);
    turnAngleDelta = engine::math::deltaAngle(Angle(firstBefore, secondBefore), turnAngle);
    if (std::fabs(turnAngleDelta) > minTurnAngle) {
        // Only the delta is scaled: a turn from 10 to 12 degrees reports about 3.14, with
        // turnAngle still 12.
        turnAngleDelta *= pinchTurnRatio;
    } else {
        turnAngle = 0.0f;
        turnAngleDelta = 0.0f;
    }
}

float PinchDetector::Angle(Vector2 p1, Vector2 p2) {
    const float fromRight = Vector2::angle(p2 - p1, Vector2::right);
    // The unsigned angle can't tell up from down, so a line pointing down is mirrored: straight
    // down gives 360 - 90 = 270.
    return p2.y < p1.y ? 360.0f - fromRight : fromRight;
}

} // namespace CorvaneTools::TouchInput
