#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/Reflected.h"
#include "engine/ui/RenderMode.h"

#include <cstdint>

namespace engine::ui {

class RectTransform;

// The root of a piece of user interface. A root canvas (no enabled canvas above it) is one
// drawing layer: in ScreenSpaceOverlay mode it covers the screen (its rectangle is the screen
// size divided by the scale factor, its world space is screen pixels, origin bottom-left) and
// layers are drawn by ascending sortingOrder, ties in hierarchy order; in WorldSpace mode its
// own rectangle and transform place it in the world. A nested canvas belongs to the layer of
// the canvas above it unless it overrides sorting, in which case it is a layer of its own with
// its own sortingOrder (drawn in the render mode of its root).
//
// The object must have a RectTransform (create it with createUiObject).
class Canvas : public core::Component {
public:
    CLIMB_REFLECTED(Canvas);

    RenderMode renderMode() const { return renderMode_; }
    void setRenderMode(RenderMode mode) { renderMode_ = mode; }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void setOverrideSorting(bool value) { overrideSorting_ = value; }

    // Canvas units to screen pixels; a CanvasScaler on the object sets it every layout pass.
    float scaleFactor() const { return scaleFactor_; }
    void setScaleFactor(float factor);

    RectTransform* rectTransform() const;
    // The nearest enabled canvas above this one, or null.
    Canvas* parentCanvas() const;
    bool isRootCanvas() const { return parentCanvas() == nullptr; }
    Canvas& rootCanvas();
    // Root canvases and canvases overriding the sorting are drawing layers.
    bool isLayer() const { return overrideSorting_ || isRootCanvas(); }
    // The render mode that applies: the root canvas's.
    RenderMode effectiveRenderMode() const;

    // Order in which canvases were enabled; unique.
    std::uint64_t enableSequence() const { return enableSequence_; }

    // Fits a root screen-space canvas to the screen (size, position, scale); called by the
    // layout pass.
    void fitToScreen();
    // Whether fitToScreen would now do something other than at its last run: the screen, the
    // scale factor, the render mode or the canvas's pose changed (CanvasScaler settings mark
    // a layout change of their own).
    bool screenFitChanged() const;

protected:
    bool receivesFrameSteps() const override { return false; }
    void onEnable() override;
    void onDisable() override;

private:
    // What fitToScreen reads (besides the rectangle's properties, which mark layout changes).
    struct ScreenFit {
        RenderMode mode = RenderMode::WorldSpace;
        int width = -1;
        int height = -1;
        float dpi = -1.0f;
        float scale = -1.0f;
        std::uint32_t pose = 0;
        bool operator==(const ScreenFit&) const = default;
    };
    ScreenFit currentFit() const;
    float screenScaleFactor(math::Vector2 screen) const;
    void applyScreenFit();

    ScreenFit fitted_;
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1.0f;
    std::uint64_t enableSequence_ = 0;
};

} // namespace engine::ui
