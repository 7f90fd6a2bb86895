/*
 * Registers the nine text anchors for reflection and converts an anchor into fractions across and
 * down.
 */
#include "engine/ui/TextAnchor.h"

#include "engine/reflect/Reflect.h"

namespace engine::ui {

CLIMB_REFLECT_EXTERNAL(TextAnchor) {
    type.name("engine.ui.TextAnchor")
        .enumerator("UpperLeft", TextAnchor::UpperLeft)
        .enumerator("UpperCenter", TextAnchor::UpperCenter)
        .enumerator("UpperRight", TextAnchor::UpperRight)
        .enumerator("MiddleLeft", TextAnchor::MiddleLeft)
        .enumerator("MiddleCenter", TextAnchor::MiddleCenter)
        .enumerator("MiddleRight", TextAnchor::MiddleRight)
        .enumerator("LowerLeft", TextAnchor::LowerLeft)
        .enumerator("LowerCenter", TextAnchor::LowerCenter)
        .enumerator("LowerRight", TextAnchor::LowerRight);
}

// Relies on the anchors being numbered from 0 row by row, three to a row. Value 5 has column 2 and
// row 1, giving (1, 0.5).
math::Vector2 anchorFractions(TextAnchor anchor) {
    const int index = static_cast<int>(anchor);
    return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

} // namespace engine::ui
