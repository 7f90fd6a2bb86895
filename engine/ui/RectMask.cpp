/*
 * Registers the mask with reflection as a component without fields.
 */
#include "engine/ui/RectMask.h"

#include "engine/reflect/Reflect.h"

namespace engine::ui {

CLIMB_REFLECT(RectMask) {
    type.name("engine.ui.RectMask");
    type.base<core::Component>();
}

} // namespace engine::ui
