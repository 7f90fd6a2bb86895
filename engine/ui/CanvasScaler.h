#pragma once

#include "engine/math/Vector2.h"
#include "engine/reflect/Reflected.h"
#include "engine/ui/LayoutComponent.h"

#include <tuple>

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
CLIMB_REFLECT_EXTERNAL(ScaleMode);

enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
CLIMB_REFLECT_EXTERNAL(ScreenMatchMode);

enum class PhysicalUnit { Centimeters, Millimeters, Inches, Points, Picas };
CLIMB_REFLECT_EXTERNAL(PhysicalUnit);

// Sets the scale factor of the root screen-space canvas on the same object, every layout pass.
// ScaleWithScreenSize with MatchWidthOrHeight blends, in log2 space, between fitting the width
// (match 0) and the height (match 1) of the reference resolution; Expand keeps the whole
// reference visible, Shrink fills the screen with it.
class CanvasScaler : public LayoutComponent {
public:
    CLIMB_REFLECTED(CanvasScaler);

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f; // ConstantPixelSize
    math::Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f; // 0 width .. 1 height
    PhysicalUnit physicalUnit = PhysicalUnit::Points;
    float fallbackScreenDpi = 96.0f; // when the platform reports no dpi
    float referencePixelsPerUnit = 100.0f;

    float computeScaleFactor(math::Vector2 screenSize, float dpi) const;

    static float scaleWithScreenSize(math::Vector2 screenSize, math::Vector2 reference,
                                     ScreenMatchMode mode, float match);

    bool settingsChanged() override;

private:
    std::tuple<ScaleMode, float, math::Vector2, ScreenMatchMode, float, PhysicalUnit, float, float>
        seen_;
};

} // namespace engine::ui
