/*
 * Registers the listener on its object-pointer base, adding no members.
 */
#include "_Game/Scripts/Events/VoidEventListener.h"

#include "engine/reflect/Reflect.h"

CLIMB_REFLECT(VoidEventListener) {
    type.base<BaseEventListener<engine::object::Object*>>();
}
