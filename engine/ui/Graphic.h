#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/Reflected.h"

namespace engine::ui {

class Canvas;
class RectTransform;
class UiMeshBuilder;

// Base of everything the UI draws (images, text labels). A graphic draws inside its object's
// RectTransform, in hierarchy order within its canvas layer (children over parents, later
// siblings over earlier ones). Its colour is multiplied by the renderer tint (set by controls
// for pressed or disabled looks; not saved) and by the alpha of the canvas groups above it.
// A graphic with raycastTarget catches touches over its rectangle; the topmost one under a
// finger is what the finger is "over".
class Graphic : public core::Component {
public:
    CLIMB_REFLECTED(Graphic);

    const math::Color& color() const { return color_; }
    void setColor(const math::Color& color) { color_ = color; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool value) { raycastTarget_ = value; }

    const math::Color& rendererColor() const { return rendererColor_; }
    void setRendererColor(const math::Color& tint) { rendererColor_ = tint; }

    RectTransform* rectTransform() const;
    // The nearest enabled canvas at or above this object, or null.
    Canvas* canvas() const;

    // Emits the graphic's shapes in its local space.
    virtual void populate(UiMeshBuilder& builder) const = 0;
    // Whether a point in local space (relative to the pivot) hits the graphic; the default
    // is the whole rectangle.
    virtual bool hitTest(math::Vector2 localPoint) const;

protected:
    Graphic() = default;
    bool receivesFrameSteps() const override { return false; }

private:
    math::Color color_ = math::Color::white;
    math::Color rendererColor_ = math::Color::white;
    bool raycastTarget_ = true;
};

} // namespace engine::ui
