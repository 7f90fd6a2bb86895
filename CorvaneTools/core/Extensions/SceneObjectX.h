#pragma once

#include "CorvaneTools/core/Extensions/ComponentX.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Vector3.h"

namespace CorvaneTools::Core::Extensions {

class SceneObjectX {
public:
    using SceneObject = engine::core::SceneObject;

    // The object's T component, added when it has none.
    template <class T>
    static T& GetOrAddComponent(SceneObject& obj) {
        if (T* existing = obj.getComponent<T>()) {
            return *existing;
        }
        return obj.addComponent<T>();
    }

    // Adds a T component (its creation and enable steps run as for any added component) and
    // copies `componentToCopy`'s fields into it with ComponentX::CopyFieldsOf. Null when
    // `componentToCopy` is of a subclass of T (the classes must match exactly).
    template <class T>
    static T* CopyComponent(SceneObject& obj, const T& componentToCopy) {
        T& added = obj.addComponent<T>();
        return ComponentX::CopyFieldsOf<T>(added, componentToCopy);
    }

    // The object's layer, and with `recursively` that of every descendant.
    static void SetLayer(SceneObject& obj, int layer, bool recursively = false);

    // Among the T components of active objects in the loaded scenes, the one whose position is
    // closest to `center` (the first found on ties); null when there is none.
    template <class T>
    static T* FindClosestObjectsOfType(const engine::math::Vector3& center) {
        T* closest = nullptr;
        float best = 0.0f;
        for (T* candidate : engine::core::World::current().findAll<T>()) {
            const float distance = (candidate->transform().position() - center).sqrMagnitude();
            if (closest == nullptr || distance < best) {
                closest = candidate;
                best = distance;
            }
        }
        return closest;
    }
};

} // namespace CorvaneTools::Core::Extensions
