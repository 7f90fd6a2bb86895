/*
 * Registers the bool channel under its generic base, with asset-menu attributes.
 */
#include "_Game/Scripts/Events/BoolEventSO.h"

#include "engine/reflect/Reflect.h"

CLIMB_REFLECT(BoolEventSO) {
    type.base<BaseEvent<bool>>()
        .typeAttr("assetMenu", "SO/Event/Bool")
        .typeAttr("assetFileName", "New Bool Event");
}
