/*
 * Registers LadderStep as a plain component, with no fields or operations.
 */
#include "_Game/Scripts/Ladder/LadderStep.h"

#include "engine/reflect/Reflect.h"

CLIMB_REFLECT(LadderStep) {
    type.base<engine::core::Component>();
}
