/*
 * Registers the LadderStep channel with its asset-menu attributes and hands each raise to the
 * base's listener walk.
 */
#include "_Game/Scripts/Events/LadderEventSO.h"

#include "engine/reflect/Reflect.h"

CLIMB_REFLECT(LadderEventSO) {
    type.base<BaseEvent<LadderStep*>>()
        .typeAttr("assetMenu", "SO/Event/LadderEvent")
        .typeAttr("assetFileName", "New Ladder Event");
}

void LadderEventSO::Raise(LadderStep* value) {
    raiseToListeners(value);
}
