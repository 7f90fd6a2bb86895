/*
 * Registers the payload-free channel with its asset-menu attributes and hands each raise to the
 * base's listener walk.
 */
#include "_Game/Scripts/Events/VoidEventSO.h"

#include "engine/reflect/Reflect.h"

CLIMB_REFLECT(VoidEventSO) {
    type.base<BaseEvent<engine::core::Object*>>()
        .typeAttr("assetMenu", "SO/Event/VoidEvent")
        .typeAttr("assetFileName", "New Void Event");
}

void VoidEventSO::Raise(engine::core::Object* value) {
    raiseToListeners(value);
}
