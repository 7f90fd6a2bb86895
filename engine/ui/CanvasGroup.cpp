/*
 * Registers the group's settings as getter and setter pairs rather than raw fields, so an alpha
 * written through reflection passes the same clamp as one set in code.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/math/MathUtil.h"
#include "engine/reflect/Reflect.h"

namespace engine::ui {

CLIMB_REFLECT(CanvasGroup) {
    type.name("engine.ui.CanvasGroup");
    type.base<core::Component>()
        .property("alpha", &CanvasGroup::alpha, &CanvasGroup::setAlpha)
        .property("interactable", &CanvasGroup::interactable, &CanvasGroup::setInteractable)
        .property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::setBlocksRaycasts)
        .property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups,
                  &CanvasGroup::setIgnoreParentGroups);
}

void CanvasGroup::setAlpha(float alpha) {
    // An alpha of 1.5 is stored as 1, and -0.2 as 0.
    alpha_ = math::clamp01(alpha);
}

} // namespace engine::ui
