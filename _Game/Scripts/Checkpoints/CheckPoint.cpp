/*
 * Registers CheckPoint for reflection as a Component, without fields or methods.
 */
#include "_Game/Scripts/Checkpoints/CheckPoint.h"

#include "engine/reflect/Reflect.h"

CLIMB_REFLECT(CheckPoint) {
    type.base<engine::core::Component>();
}
