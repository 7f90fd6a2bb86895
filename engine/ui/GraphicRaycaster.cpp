/*
 * Marks the UI structure as changed whenever a raycaster is enabled or disabled, as this changes
 * which graphics can catch touches.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

CLIMB_REFLECT(GraphicRaycaster) {
    type.name("engine.ui.GraphicRaycaster");
    type.base<core::Component>();
}

void GraphicRaycaster::onEnable() {
    UiSystem::markStructureChanged();
}

void GraphicRaycaster::onDisable() {
    UiSystem::markStructureChanged();
}

} // namespace engine::ui
