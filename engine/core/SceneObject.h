#pragma once

#include "engine/core/Component.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflected.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine::core {

class Scene;
class Transform;
class World;

// An object in a scene: a name, a layer, an active flag, a transform and components. Created
// through the world (SceneObject::create), destroyed through World::destroy.
class SceneObject final : public object::Object {
public:
    CLIMB_REFLECTED(SceneObject);

    // Creates an active object at the root of the active scene (or of `scene`).
    static SceneObject& create(std::string name = "New Object", Scene* scene = nullptr);

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    // Adds a component of type T; its creation step runs at once when the object is active.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        attach(std::move(component), T::kExecutionOrder);
        return added;
    }
    // Adds an already constructed component (used by the loaders through the type registry).
    Component& addComponent(std::unique_ptr<Component> component, int executionOrder);

    std::span<Component* const> components() const { return components_; }

    template <class T>
    T* getComponent() const {
        for (Component* c : components_) {
            if (auto* typed = dynamic_cast<T*>(c)) {
                return typed;
            }
        }
        return nullptr;
    }
    template <class T>
    void getComponents(std::vector<T*>& out) const {
        for (Component* c : components_) {
            if (auto* typed = dynamic_cast<T*>(c)) {
                out.push_back(typed);
            }
        }
    }
    // Depth first, this object first. Inactive descendants are searched only on request.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // This object first, then each parent up to the root.
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const;

    // Keeps this object's root alive across replacing scene loads.
    void keepAcrossLoads();
    bool isKeptAcrossLoads() const;

private:
    friend class World;
    friend class Transform;
    friend class Scene;

    SceneObject() = default;
    void attach(std::unique_ptr<Component> component, int executionOrder);
    void removeComponent(Component& component);

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<Component*> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
};

} // namespace engine::core

#include "engine/core/SceneObjectSearch.h"
