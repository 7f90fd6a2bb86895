/*
 * Registers the raycaster for reflection, with no properties of its own.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/reflect/Reflect.h"

namespace engine::ui {

CLIMB_REFLECT(GraphicRaycaster) {
    type.name("engine.ui.GraphicRaycaster");
    type.base<core::Component>();
}

} // namespace engine::ui
