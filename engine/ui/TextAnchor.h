#pragma once

#include "engine/math/Vector2.h"
#include "engine/reflect/Reflected.h"

namespace engine::ui {

// Where content sits in a box: text in its label, children in a layout group.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
CLIMB_REFLECT_EXTERNAL(TextAnchor);

// Horizontal fraction (0 left, 0.5 centre, 1 right) and vertical fraction measured from the
// top (0 upper, 0.5 middle, 1 lower).
math::Vector2 anchorFractions(TextAnchor anchor);

} // namespace engine::ui
