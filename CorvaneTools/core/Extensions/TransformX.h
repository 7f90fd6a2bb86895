#pragma once

#include "CorvaneTools/core/Extensions/ObjectX.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <vector>

namespace CorvaneTools::Core::Extensions {

class TransformX {
public:
    using Transform = engine::core::Transform;

    // The direct children, in sibling order.
    static std::vector<Transform*> GetOnlyChildren(const Transform& container) {
        return container.children();
    }

    // The direct children whose scene object carries a T component.
    template <class T>
    static std::vector<Transform*> GetOnlyChildrenOfType(const Transform& container) {
        std::vector<Transform*> found;
        for (Transform* child : container.children()) {
            if (child->sceneObject().getComponent<T>() != nullptr) {
                found.push_back(child);
            }
        }
        return found;
    }

    // Destroys the scene object of each direct child (at the end of the frame).
    static void SafeDestroyChildren(Transform& container, bool forceImmediate = false) {
        destroyAll(GetOnlyChildren(container), forceImmediate);
    }
    template <class T>
    static void SafeDestroyChildrenOfType(Transform& container, bool forceImmediate = false) {
        destroyAll(GetOnlyChildrenOfType<T>(container), forceImmediate);
    }

private:
    static void destroyAll(const std::vector<Transform*>& children, bool forceImmediate) {
        for (Transform* child : children) {
            ObjectX::SafeDestroy(&child->sceneObject(), forceImmediate);
        }
    }
};

} // namespace CorvaneTools::Core::Extensions
