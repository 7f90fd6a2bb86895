/*
 * Registers the four state tints and colorMultiplier as plain fields, so values written through
 * reflection are stored without a setter or a clamp.
 */
#include "engine/ui/ColorBlock.h"

#include "engine/reflect/Reflect.h"

namespace engine::ui {

CLIMB_REFLECT(ColorBlock) {
    type.name("engine.ui.ColorBlock")
        .field("normalColor", &ColorBlock::normalColor)
        .field("pressedColor", &ColorBlock::pressedColor)
        .field("selectedColor", &ColorBlock::selectedColor)
        .field("disabledColor", &ColorBlock::disabledColor)
        .field("colorMultiplier", &ColorBlock::colorMultiplier);
}

} // namespace engine::ui
