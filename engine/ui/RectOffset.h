#pragma once

#include "engine/reflect/Reflected.h"

namespace engine::ui {

// Padding inside a layout group, in canvas units.
struct RectOffset {
    CLIMB_REFLECTED(RectOffset);

    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

} // namespace engine::ui
