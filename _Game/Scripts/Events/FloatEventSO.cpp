/*
 * Registers the float channel under its generic base, with its asset-menu attributes.
 */
#include "_Game/Scripts/Events/FloatEventSO.h"

#include "engine/reflect/Reflect.h"

CLIMB_REFLECT(FloatEventSO) {
    type.base<BaseEvent<float>>()
        .typeAttr("assetMenu", "SO/Event/FloatEvent")
        .typeAttr("assetFileName", "New Float Event");
}
