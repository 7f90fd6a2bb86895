/*
 * Describes the bool listener to reflection under its generic base, adding nothing.
 */
#include "_Game/Scripts/Events/BoolEventListener.h"

#include "engine/reflect/Reflect.h"

CLIMB_REFLECT(BoolEventListener) {
    type.base<BaseEventListener<bool>>();
}
