/*
 * Keeps the state shared by drawn elements and reports what each change makes stale. A new colour
 * raises only the draw revision, while enabling, disabling and the raycast flag mark UiSystem's
 * structure as changed.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

CLIMB_REFLECT(Graphic) {
    type.name("engine.ui.Graphic");
    type.base<core::Component>()
        .property("color", &Graphic::color, &Graphic::setColor)
        .property("raycastTarget", &Graphic::raycastTarget, &Graphic::setRaycastTarget);
}

void Graphic::setColor(const math::Color& color) {
    // An equal colour leaves the revision alone, so the cached mesh stays valid.
    if (color != color_) {
        color_ = color;
        setVerticesDirty();
    }
}

void Graphic::setRaycastTarget(bool value) {
    if (value != raycastTarget_) {
        raycastTarget_ = value;
        UiSystem::markStructureChanged();
    }
}

void Graphic::setLayoutDirty() const {
    // An inactive graphic can skip this because onEnable marks the layout anyway.
    if (isActiveAndEnabled()) {
        UiSystem::markLayoutChanged(transform());
    }
}

void Graphic::onEnable() {
    UiSystem::markStructureChanged();
    UiSystem::markLayoutChanged(transform());
}

void Graphic::onDisable() {
    UiSystem::markStructureChanged();
    UiSystem::markLayoutChanged(transform());
}

RectTransform* Graphic::rectTransform() const {
    return RectTransform::of(transform());
}

Canvas* Graphic::canvas() const {
    // Starts at the graphic's own object and passes over disabled canvases to reach an enabled one
    // further up.
    for (core::Transform* t = &transform(); t; t = t->parent()) {
        const RectTransform* rect = RectTransform::of(*t);
        Canvas* c = rect ? rect->parts().canvas : t->sceneObject().getComponent<Canvas>();
        if (c && c->enabled()) {
            return c;
        }
    }
    return nullptr;
}

bool Graphic::hitTest(math::Vector2 localPoint) const {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr) {
        return false;
    }
    const math::Rect r = rt->rect();
    // All four edges count as inside. Without a RectTransform nothing is ever hit.
    return localPoint.x >= r.xMin() && localPoint.x <= r.xMax() && localPoint.y >= r.yMin() &&
           localPoint.y <= r.yMax();
}

} // namespace engine::ui
