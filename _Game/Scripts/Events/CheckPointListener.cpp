/*
 * Describes the CheckPoint listener to reflection under its generic base, adding nothing.
 */
#include "_Game/Scripts/Events/CheckPointListener.h"

#include "engine/reflect/Reflect.h"

CLIMB_REFLECT(CheckPointListener) {
    type.base<BaseEventListener<CheckPoint*>>();
}
