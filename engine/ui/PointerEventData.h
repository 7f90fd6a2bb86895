#pragma once

#include "engine/math/Vector2.h"

namespace engine::ui {

class Graphic;

// What a handler learns about the pointer (finger) an event comes from.
struct PointerEventData {
    int pointerId = 0;
    // Screen pixels, origin bottom-left.
    math::Vector2 position;
    math::Vector2 pressPosition;
    // Movement since the previous frame.
    math::Vector2 delta;
    // The topmost raycast target under the pointer now (valid during the call).
    Graphic* hit = nullptr;
    // Handlers of the potential-drag event may turn this off to start dragging on the first
    // movement (sliders).
    bool useDragThreshold = true;
    bool dragging = false;
};

} // namespace engine::ui
