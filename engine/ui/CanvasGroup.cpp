/*
 * Holds the settings of a group and tells UiSystem when a change can alter what is hit-tested.
 * Switching the group on or off, blocksRaycasts and ignoreParentGroups mark the structure as
 * changed; alpha and interactable are just stored.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/math/MathUtil.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/UiSystem.h"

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
    alpha_ = math::clamp01(alpha);
}

// Setting the value it already has marks nothing, so callers may repeat it without causing a
// structure update.
void CanvasGroup::setBlocksRaycasts(bool value) {
    if (value != blocksRaycasts_) {
        blocksRaycasts_ = value;
        UiSystem::markStructureChanged();
    }
}

void CanvasGroup::setIgnoreParentGroups(bool value) {
    if (value != ignoreParentGroups_) {
        ignoreParentGroups_ = value;
        UiSystem::markStructureChanged();
    }
}

void CanvasGroup::onEnable() {
    UiSystem::markStructureChanged();
}

void CanvasGroup::onDisable() {
    UiSystem::markStructureChanged();
}

} // namespace engine::ui
