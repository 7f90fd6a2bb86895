/*
 * Registers the listener under VoidEventListener and exposes its `newColor` field.
 */
#include "_Game/Scripts/Events/OnGameStartListener.h"

#include "engine/reflect/Reflect.h"

CLIMB_REFLECT(OnGameStartListener) {
    type.base<VoidEventListener>().field("newColor", &OnGameStartListener::newColor);
}
