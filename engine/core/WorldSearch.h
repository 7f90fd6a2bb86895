/*
 * Walks scene hierarchies depth first through one recursive helper, which either stops at the
 * first component that casts to T or gathers every match. Both searches go through the loaded
 * scenes by index and take the persistent scene last.
 */
#pragma once

// Scene searches of World; included at the end of World.h.

#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace engine::core {

template <class T>
bool World::visit(SceneObject& object, FindMode mode, std::vector<T*>* all, T** first) {
    // Returning here skips the children too, so in ActiveOnly mode an inactive object hides its
    // whole subtree.
    if (mode == FindMode::ActiveOnly && !object.activeInHierarchy()) {
        return false;
    }
    for (Component* component : object.components()) {
        if (auto* typed = dynamic_cast<T*>(component)) {
            // A null list selects first-match mode: true then unwinds the recursion at once. With
            // a list, the walk never returns true and never touches `first`.
            if (all == nullptr) {
                *first = typed;
                return true;
            }
            all->push_back(typed);
        }
    }
    for (Transform* child : object.transform().children()) {
        if (visit<T>(child->sceneObject(), mode, all, first)) {
            return true;
        }
    }
    return false;
}

template <class T>
T* World::findFirst(FindMode mode) {
    T* found = nullptr;
    auto search = [&](const Scene& scene) {
        for (Transform* root : scene.rootTransforms()) {
            if (visit<T>(root->sceneObject(), mode, nullptr, &found)) {
                return true;
            }
        }
        return false;
    };
    for (int i = 0; i < scenes_->sceneCount(); ++i) {
        if (search(scenes_->sceneAt(i))) {
            return found;
        }
    }
    // The result can be ignored because `found` stays null unless a match was written.
    search(scenes_->persistentScene());
    return found;
}

template <class T>
std::vector<T*> World::findAll(FindMode mode) {
    std::vector<T*> all;
    auto search = [&](const Scene& scene) {
        for (Transform* root : scene.rootTransforms()) {
            visit<T>(root->sceneObject(), mode, &all, nullptr);
        }
    };
    for (int i = 0; i < scenes_->sceneCount(); ++i) {
        search(scenes_->sceneAt(i));
    }
    search(scenes_->persistentScene());
    return all;
}

} // namespace engine::core
