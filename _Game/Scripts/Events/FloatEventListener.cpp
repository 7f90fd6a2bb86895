/*
 * Describes the float listener to reflection under its generic base, adding nothing.
 */
#include "_Game/Scripts/Events/FloatEventListener.h"

#include "engine/reflect/Reflect.h"

CLIMB_REFLECT(FloatEventListener) {
    type.base<BaseEventListener<float>>();
}
