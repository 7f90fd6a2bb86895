/*
 * Registers the payload-free channel with its asset menu entry, and forwards raises to the base's
 * listener walk.
 */
#include "_Game/Scripts/Events/VoidEventSO.h"

#include "engine/reflect/Reflect.h"

CLIMB_REFLECT(VoidEventSO) {
    type.base<BaseEvent<engine::object::Object*>>()
        .typeAttr("assetMenu", "SO/Event/VoidEvent")
        .typeAttr("assetFileName", "New Void Event");
}

void VoidEventSO::Raise(engine::object::Object* value) {
    raiseToListeners(value);
}
