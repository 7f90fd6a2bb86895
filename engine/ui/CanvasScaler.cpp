/*
 * Turns the screen size or dpi into the number of screen pixels per canvas unit.
 * computeScaleFactor picks the rule by uiScaleMode and changes nothing; Canvas calls it during its
 * screen fit, stores the result and divides the screen size by it.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/math/MathUtil.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

CLIMB_REFLECT_EXTERNAL(ScaleMode) {
    type.name("engine.ui.ScaleMode")
        .enumerator("ConstantPixelSize", ScaleMode::ConstantPixelSize)
        .enumerator("ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize)
        .enumerator("ConstantPhysicalSize", ScaleMode::ConstantPhysicalSize);
}

CLIMB_REFLECT_EXTERNAL(ScreenMatchMode) {
    type.name("engine.ui.ScreenMatchMode")
        .enumerator("MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight)
        .enumerator("Expand", ScreenMatchMode::Expand)
        .enumerator("Shrink", ScreenMatchMode::Shrink);
}

CLIMB_REFLECT_EXTERNAL(PhysicalUnit) {
    type.name("engine.ui.PhysicalUnit")
        .enumerator("Centimeters", PhysicalUnit::Centimeters)
        .enumerator("Millimeters", PhysicalUnit::Millimeters)
        .enumerator("Inches", PhysicalUnit::Inches)
        .enumerator("Points", PhysicalUnit::Points)
        .enumerator("Picas", PhysicalUnit::Picas);
}

CLIMB_REFLECT(CanvasScaler) {
    type.name("engine.ui.CanvasScaler");
    type.base<core::Component>()
        .field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .field("scaleFactor", &CanvasScaler::scaleFactor)
        .field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .field("physicalUnit", &CanvasScaler::physicalUnit)
        .field("fallbackScreenDpi", &CanvasScaler::fallbackScreenDpi)
        .field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}

namespace {

// How many of the unit make one inch. A value outside the enumerators counts as points.
float unitsPerInch(PhysicalUnit unit) {
    switch (unit) {
    case PhysicalUnit::Centimeters:
        return 2.54f;
    case PhysicalUnit::Millimeters:
        return 25.4f;
    case PhysicalUnit::Inches:
        return 1.0f;
    case PhysicalUnit::Points:
        return 72.0f;
    case PhysicalUnit::Picas:
        return 6.0f;
    }
    return 72.0f;
}

} // namespace

float CanvasScaler::scaleWithScreenSize(math::Vector2 screenSize, math::Vector2 reference,
                                        ScreenMatchMode mode, float match) {
    // Keeps zero and negative sizes away from the divisions and logarithms below.
    if (reference.x <= 0.0f || reference.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f) {
        return 1.0f;
    }
    const float ratioX = screenSize.x / reference.x;
    const float ratioY = screenSize.y / reference.y;
    switch (mode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
        // Blending logarithms makes opposite ratios cancel: twice the width and half the height at
        // match 0.5 give log2 values 1 and -1, a blend of 0 and a factor of 1, where a plain
        // average would give 1.25.
        const float weighted =
            math::lerp(std::log2(ratioX), std::log2(ratioY), math::clamp01(match));
        return std::exp2(weighted);
    }
    // For an 800 x 600 reference on a 1600 x 600 screen the ratios are 2 and 1. Expand takes 1, a
    // canvas of 1600 x 600 units; Shrink takes 2, a canvas of 800 x 300.
    case ScreenMatchMode::Expand:
        return std::min(ratioX, ratioY);
    case ScreenMatchMode::Shrink:
        return std::max(ratioX, ratioY);
    }
    return 1.0f;
}

// The settings are public fields with no setter to report a change, so they are compared with a
// copy. A new setting must be added both here and to seen_, in the same order.
bool CanvasScaler::settingsChanged() {
    return refreshCopy(seen_, std::tuple(uiScaleMode, scaleFactor, referenceResolution,
                                         screenMatchMode, matchWidthOrHeight, physicalUnit,
                                         fallbackScreenDpi, referencePixelsPerUnit));
}

float CanvasScaler::computeScaleFactor(math::Vector2 screenSize, float dpi) const {
    switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
        // Returned unchecked; Canvas replaces a factor that is not positive with 1.
        return scaleFactor;
    case ScaleMode::ScaleWithScreenSize:
        return scaleWithScreenSize(screenSize, referenceResolution, screenMatchMode,
                                   matchWidthOrHeight);
    case ScaleMode::ConstantPhysicalSize: {
        // At 96 dpi with points this is 96 / 72, about 1.33 pixels per point.
        const float screenDpi = dpi > 0.0f ? dpi : fallbackScreenDpi;
        return screenDpi / unitsPerInch(physicalUnit);
    }
    }
    return 1.0f;
}

} // namespace engine::ui
