/*
 * Lists the canvas defaults with the reflection system under their member names, with DataAsset as
 * the base type. The accessor methods are not listed, so access by name goes straight to the
 * fields whose initial values the header sets.
 */
#include "CorvaneTools/Menus/NewCanvasSettings.h"

#include "engine/reflect/Reflect.h"

namespace CorvaneTools::Menus {

CLIMB_REFLECT(NewCanvasSettings) {
    using S = NewCanvasSettings;
    type.base<engine::core::DataAsset>()
        .field("renderMode", &S::renderMode)
        .field("scaleMode", &S::scaleMode)
        .field("scaleFactor", &S::scaleFactor)
        .field("referenceResolution", &S::referenceResolution)
        .field("screenMatchMode", &S::screenMatchMode)
        .field("matchWidthOrHeight", &S::matchWidthOrHeight)
        .field("physicalUnit", &S::physicalUnit)
        .field("fallbackScreenDPI", &S::fallbackScreenDPI)
        .field("defaultSpriteDPI", &S::defaultSpriteDPI)
        .field("referencePixelsPerUnit", &S::referencePixelsPerUnit);
}

} // namespace CorvaneTools::Menus
