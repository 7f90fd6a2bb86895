/*
 * Sets an object's layer and, on request, that of its whole subtree by depth-first recursion, each
 * parent before its children.
 */
#include "CorvaneTools/core/Extensions/SceneObjectX.h"

namespace CorvaneTools::Core::Extensions {

void SceneObjectX::SetLayer(SceneObject& obj, int layer, bool recursively) {
    obj.setLayer(layer);
    if (recursively) {
        for (engine::core::Transform* child : obj.transform().children()) {
            SetLayer(child->sceneObject(), layer, true);
        }
    }
}

} // namespace CorvaneTools::Core::Extensions
