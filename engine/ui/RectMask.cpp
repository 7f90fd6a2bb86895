#include "engine/ui/RectMask.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/UiReflection.h"

namespace engine::ui {

CLIMB_REFLECT(RectMask) {
    type.name("engine.ui.RectMask");
    reflectComponentBase(type);
}

} // namespace engine::ui
