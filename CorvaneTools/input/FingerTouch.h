#pragma once

#include "engine/math/Vector2.h"

namespace CorvaneTools::TouchInput {

// One press of one finger, as the touch events hand it to their subscribers. Every event of a
// press receives the same record. Positions are screen pixels (origin bottom-left, y up).
class FingerTouch {
public:
    // The platform's finger id; also the record's slot in the touch manager.
    int id = 0;
    // Position this frame.
    engine::math::Vector2 current;
    // Position at the end of the finger's previous processed frame.
    engine::math::Vector2 previous;
    // Position at the press.
    engine::math::Vector2 start;
    // Seconds held: 0 at the press, plus the frame time on every held frame.
    float holdDuration = 0.0f;
    // The UI event system reports this finger over a UI element.
    bool isOverUI = false;

    // Movement since the previous frame.
    engine::math::Vector2 delta() const { return current - previous; }
    // Movement since the press.
    engine::math::Vector2 diff() const { return current - start; }
};

} // namespace CorvaneTools::TouchInput
