/*
 * Searches the transform tree for components by type, downwards by recursion and upwards by a loop
 * over parents. Each object is tested with its own getComponent or getComponents, and the
 * Component versions forward to their owner, so a component must be attached before it searches.
 */
#pragma once

// Hierarchy searches of SceneObject; included at the end of SceneObject.h.

#include "engine/core/Transform.h"

namespace engine::core {

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    // Descendants of an inactive object are inactive too, so the whole branch can be left out.
    if (!includeInactive && !activeInHierarchy_) {
        return nullptr;
    }
    if (T* found = getComponent<T>()) {
        return found;
    }
    for (Transform* child : transform_->children()) {
        if (T* found = child->sceneObject().getComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
void SceneObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) {
        return;
    }
    // Matches are appended; what the caller already has in out stays.
    getComponents<T>(out);
    for (Transform* child : transform_->children()) {
        child->sceneObject().getComponentsInChildren<T>(out, includeInactive);
    }
}

template <class T>
T* SceneObject::getComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        const SceneObject& object = t->sceneObject();
        // An inactive object is passed over without ending the climb, since its parent may still
        // be active.
        if (includeInactive || object.activeInHierarchy_) {
            if (T* found = object.getComponent<T>()) {
                return found;
            }
        }
    }
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return owner_->getComponentInChildren<T>(includeInactive);
}

template <class T>
T* Component::getComponentInParent(bool includeInactive) const {
    return owner_->getComponentInParent<T>(includeInactive);
}

} // namespace engine::core
