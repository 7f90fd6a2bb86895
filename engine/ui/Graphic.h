#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/Reflected.h"
#include "engine/ui/GraphicDrawCache.h"

#include <cstdint>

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
//
// Drawing is cached: every property that changes what populate() emits must call
// setVerticesDirty() (the rectangle, pose, tints, canvas-group alpha and masks are noticed
// without it). Enabling, disabling and the raycast-target flag tell the UI system that its
// lists of graphics are out of date. Graphics that are layout sources call setLayoutDirty()
// when their preferred sizes may have changed.
class Graphic : public core::Component {
public:
    CLIMB_REFLECTED(Graphic);

    const math::Color& color() const { return color_; }
    void setColor(const math::Color& color);
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool value);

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

    // Says that populate() would now emit something else.
    void setVerticesDirty() { ++revision_; }
    // Says that the sizes this graphic reports to layout may have changed (marks the layout
    // changed while the graphic takes part in it; enabling it does that too).
    void setLayoutDirty() const;
    // Changes with every setVerticesDirty().
    std::uint64_t drawRevision() const { return revision_; }
    // The last mesh; kept by the UI system.
    GraphicDrawCache& drawCache() { return drawCache_; }

protected:
    Graphic() = default;
    bool receivesFrameSteps() const override { return false; }
    void onEnable() override;
    void onDisable() override;

private:
    math::Color color_ = math::Color::white;
    math::Color rendererColor_ = math::Color::white;
    bool raycastTarget_ = true;
    std::uint64_t revision_ = 0;
    GraphicDrawCache drawCache_;
};

} // namespace engine::ui
