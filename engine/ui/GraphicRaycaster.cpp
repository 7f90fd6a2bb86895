#include "engine/ui/GraphicRaycaster.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/UiReflection.h"

namespace engine::ui {

CLIMB_REFLECT(GraphicRaycaster) {
    type.name("engine.ui.GraphicRaycaster");
    reflectComponentBase(type);
}

} // namespace engine::ui
