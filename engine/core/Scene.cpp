/*
 * Lists a scene's root objects by following each root transform to its owner, in root order.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine::core {

// Returns a separate list, so callers can destroy roots while looping over it.
std::vector<SceneObject*> Scene::rootObjects() const {
    std::vector<SceneObject*> objects;
    objects.reserve(roots_.size());
    for (Transform* root : roots_) {
        objects.push_back(&root->sceneObject());
    }
    return objects;
}

} // namespace engine::core
