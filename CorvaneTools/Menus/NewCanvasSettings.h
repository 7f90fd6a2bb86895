/*
 * Holds the scaling values for a new canvas as plain public fields with in-class defaults, and
 * offers a const accessor beside each one. The accessors return copies, so a caller cannot change
 * the asset through them.
 */
#pragma once

#include "engine/core/DataAsset.h"
#include "engine/math/Vector2.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RenderMode.h"

namespace CorvaneTools::Menus {

// Defaults the authoring tools give a new menu canvas. The running game does not read them.
class NewCanvasSettings : public engine::core::DataAsset {
public:
    CLIMB_REFLECTED(NewCanvasSettings);

    engine::ui::RenderMode renderMode = engine::ui::RenderMode::ScreenSpaceOverlay;
    engine::ui::ScaleMode scaleMode = engine::ui::ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;
    // A portrait shape: 946 / 2048 is about 0.46, so the width is a little under half the height.
    engine::math::Vector2 referenceResolution{946, 2048};
    engine::ui::ScreenMatchMode screenMatchMode = engine::ui::ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.75f;
    engine::ui::PhysicalUnit physicalUnit = engine::ui::PhysicalUnit::Points;
    float fallbackScreenDPI = 96;
    float defaultSpriteDPI = 96;
    float referencePixelsPerUnit = 100;

    // This method shares its name with its return type. Inside the class the bare name means the
    // method, so the enum types here keep their engine::ui:: prefix.
    engine::ui::RenderMode RenderMode() const { return renderMode; }
    engine::ui::ScaleMode ScaleMode() const { return scaleMode; }
    float ScaleFactor() const { return scaleFactor; }
    engine::math::Vector2 ReferenceResolution() const { return referenceResolution; }
    engine::ui::ScreenMatchMode ScreenMatchMode() const { return screenMatchMode; }
    float MatchWidthOrHeight() const { return matchWidthOrHeight; }
    engine::ui::PhysicalUnit PhysicalUnit() const { return physicalUnit; }
    float FallbackScreenDPI() const { return fallbackScreenDPI; }
    float DefaultSpriteDPI() const { return defaultSpriteDPI; }
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit; }
};

} // namespace CorvaneTools::Menus
