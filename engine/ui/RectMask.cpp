/*
 * Reports a structure change to UiSystem when a mask is enabled or disabled; no clip state is kept
 * here.
 */
#include "engine/ui/RectMask.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

CLIMB_REFLECT(RectMask) {
    type.name("engine.ui.RectMask");
    type.base<core::Component>();
}

void RectMask::onEnable() {
    UiSystem::markStructureChanged();
}

void RectMask::onDisable() {
    UiSystem::markStructureChanged();
}

} // namespace engine::ui
