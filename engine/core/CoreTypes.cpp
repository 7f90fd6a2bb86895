// Type registry entries of the core classes.
#include "engine/core/CoreTypes.h"

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"

namespace engine::core {

// Describes the core classes to the reflection registry: each macro block fills in one class's
// entry, and registerCoreTypes() submits the four together.
CLIMB_REFLECT(SceneObject) {}
CLIMB_REFLECT(Component) {}
CLIMB_REFLECT(Transform) {
    // Records Component as the base in Transform's entry.
    type.base<Component>();
}
CLIMB_REFLECT(DataAsset) {}

void registerCoreTypes() {
    reflect::registerTypes<SceneObject, Component, Transform, DataAsset>();
}

} // namespace engine::core
