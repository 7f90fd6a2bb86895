/*
 * Registers the CheckPoint pointer channel under its generic base, with its asset-menu attributes.
 */
#include "_Game/Scripts/Events/CheckpointEventSO.h"

#include "engine/reflect/Reflect.h"

CLIMB_REFLECT(CheckpointEventSO) {
    type.base<BaseEvent<CheckPoint*>>()
        .typeAttr("assetMenu", "SO/Event/CheckPoint")
        .typeAttr("assetFileName", "New CheckPoint Event");
}
