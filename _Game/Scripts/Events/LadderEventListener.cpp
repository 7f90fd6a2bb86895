/*
 * Describes the LadderStep listener to reflection under its generic base, adding nothing.
 */
#include "_Game/Scripts/Events/LadderEventListener.h"

#include "engine/reflect/Reflect.h"

CLIMB_REFLECT(LadderEventListener) {
    type.base<BaseEventListener<LadderStep*>>();
}
