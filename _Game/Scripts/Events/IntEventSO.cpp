/*
 * Registers the int channel under its generic base, with asset-menu attributes.
 */
#include "_Game/Scripts/Events/IntEventSO.h"

#include "engine/reflect/Reflect.h"

CLIMB_REFLECT(IntEventSO) {
    type.base<BaseEvent<int>>()
        .typeAttr("assetMenu", "SO/Event/IntEvent")
        .typeAttr("assetFileName", "New Int Event");
}
