/*
 * Creates a scene object whose transform is a RectTransform, refreshing it before the caller sees
 * it.
 */
#include "engine/ui/UiObjects.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

#include <memory>

namespace engine::ui {

RectTransform& createUiObject(std::string name, core::Transform* parent, core::Scene* scene) {
    core::SceneObject& object = core::World::current().createSceneObject(
        std::move(name), scene, parent, std::make_unique<RectTransform>());
    // The cast relies on the object keeping the transform handed over above.
    auto& rect = static_cast<RectTransform&>(object.transform());
    rect.refresh();
    return rect;
}

} // namespace engine::ui
