/*
 * Registers the listener under VoidEventListener and exposes its `newColor` field.
 */
#include "_Game/Scripts/Events/OnLevelCompleteListener.h"

#include "engine/reflect/Reflect.h"

CLIMB_REFLECT(OnLevelCompleteListener) {
    type.base<VoidEventListener>().field("newColor", &OnLevelCompleteListener::newColor);
}
