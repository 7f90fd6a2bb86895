#include "_Game/Scripts/Events/GizmoManager.h"

#include "engine/reflect/Reflect.h"

CLIMB_REFLECT(GizmoManager) {
    type.base<engine::core::Component>();
}

void GizmoManager::AddEventTransform(engine::core::Transform& t, const std::string& name) {
    eventTransforms.try_emplace(name, engine::object::Ref<engine::core::Transform>(t));
}

void GizmoManager::onCreate() {
    instance = engine::object::Ref<GizmoManager>(this);
}

void GizmoManager::onDestroy() {
    // A reference kept past its world could name an object of the next one.
    if (instance == this) {
        instance.reset();
        eventTransforms.clear();
    }
}
