/*
 * Describes the int listener to reflection under its generic base, adding nothing.
 */
#include "_Game/Scripts/Events/IntEventListener.h"

#include "engine/reflect/Reflect.h"

CLIMB_REFLECT(IntEventListener) {
    type.base<BaseEventListener<int>>();
}
