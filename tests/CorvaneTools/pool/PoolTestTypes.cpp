/*
 * Registers PooledThing and the toolkit's types for reflection, with label as the component's one
 * listed field.
 */
#include "PoolTestTypes.h"

#include "CorvaneTools/ToolkitTypes.h"
#include "engine/reflect/Reflect.h"

CLIMB_REFLECT(PooledThing) {
    type.base<engine::core::Component>().field("label", &PooledThing::label);
}

void registerPoolTestTypes() {
    CorvaneTools::registerToolkitTypes();
    engine::reflect::registerTypes<PooledThing>();
}
