/*
 * Forwards creation, activation and component additions to the running World, so these calls throw
 * when there is none. Components are handed over to the world's object table and kept here as
 * plain pointers. Keeping an object across loads moves its whole hierarchy into the persistent
 * scene, because children share their root's scene.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace engine::core {

SceneObject& SceneObject::create(std::string name, Scene* scene) {
    return World::current().createSceneObject(std::move(name), scene);
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    World::current().refreshActivation(*this);
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component, int executionOrder) {
    Component& added = *component;
    attach(std::move(component), executionOrder);
    return added;
}

void SceneObject::attach(std::unique_ptr<Component> component, int executionOrder) {
    World& world = World::current();
    Component* added = world.objects().adopt(std::move(component));
    // The owner must be set before onComponentAdded, which asks the component for its scene object
    // to see whether it is active.
    added->owner_ = this;
    added->executionOrder_ = executionOrder;
    components_.push_back(added);
    world.onComponentAdded(*added);
}

void SceneObject::removeComponent(Component& component) {
    // Only unlinks the pointer; World::destroyComponentNow releases the component afterwards.
    std::erase(components_, &component);
}

void SceneObject::keepAcrossLoads() {
    Transform& top = transform_->root();
    SceneObject& root = top.sceneObject();
    Scene& persistent = World::current().scenes().persistentScene();
    if (root.scene_ == &persistent) {
        return;
    }
    std::erase(root.scene_->roots_, &top);
    persistent.roots_.push_back(&top);
    // Every object stores its own scene pointer, so the stack visits all descendants.
    std::vector<Transform*> stack{&top};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->sceneObject().scene_ = &persistent;
        stack.insert(stack.end(), t->children().begin(), t->children().end());
    }
}

bool SceneObject::isKeptAcrossLoads() const {
    return scene_ == &World::current().scenes().persistentScene();
}

} // namespace engine::core
