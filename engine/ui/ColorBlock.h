#pragma once

#include "engine/math/Color.h"
#include "engine/reflect/Reflected.h"

namespace engine::ui {

// The tints of a control's target graphic per state, times colorMultiplier.
struct ColorBlock {
    CLIMB_REFLECTED(ColorBlock);

    math::Color normalColor = math::Color::white;
    math::Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    math::Color selectedColor{0.961f, 0.961f, 0.961f, 1.0f};
    math::Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1.0f;

    bool operator==(const ColorBlock&) const = default;
};

} // namespace engine::ui
