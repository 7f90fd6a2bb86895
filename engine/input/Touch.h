#pragma once

#include "engine/math/Vector2.h"

namespace engine::input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen during the current frame. Screen pixels, origin bottom-left, y up.
struct Touch {
    int fingerId = 0;
    math::Vector2 position;
    // Movement since the previous frame.
    math::Vector2 deltaPosition;
    // Seconds since the touch's previous change (began or moved); 0 in the frame it began.
    float deltaTime = 0.0f;
    TouchPhase phase = TouchPhase::Began;
    // 1 for a single tap, 2 for a double tap (quick and close to the previous one), ...
    int tapCount = 1;
};

} // namespace engine::input
