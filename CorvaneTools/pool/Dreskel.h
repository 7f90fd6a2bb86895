#pragma once

#include "CorvaneTools/pool/InstanceQueue.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/ObjectId.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

#include <concepts>
#include <unordered_map>
#include <vector>

namespace CorvaneTools::Dreskel {

// Pools of reusable scene objects, one per template. Taking an instance reuses the oldest
// queued one or makes a new copy of the template; giving it back deactivates it and queues it
// under the pool's container instead of destroying it. The pool state is static and outlives
// scene loads; the component owns the containers (scene objects named after their template,
// kept across loads) and runs delayed give-backs.
class Dreskel : public engine::core::Component {
public:
    CLIMB_REFLECTED(Dreskel);

    using TemplateKey = engine::object::ObjectId;

    // Template -> inactive instances ready for reuse, oldest first.
    static inline std::unordered_map<TemplateKey, InstanceQueue> pools;
    // Template -> instances currently handed out.
    static inline std::unordered_map<TemplateKey,
                                     std::vector<engine::object::Ref<engine::core::SceneObject>>>
        inUse;
    // Template -> transform of its container.
    static inline std::unordered_map<TemplateKey, engine::object::Ref<engine::core::Transform>>
        poolsParent;
    static inline engine::object::Ref<Dreskel> instance;

    // The pool component: the first active one of the loaded scenes, or a new "Dreskel
    // (Singleton)" object; kept across scene loads.
    static Dreskel& Instance();

    // Prepares a pool holding `size` new inactive instances; a template that already has a
    // pool keeps it as it is.
    static void SetPoolSize(engine::core::Component& original, int size);
    static void SetPoolSize(engine::core::SceneObject& original, int size);

    // Takes an instance of the scene object of `original` and returns its T component: at the
    // template's own world pose without parent, under `parent` (keeping that pose), or at the
    // given world pose.
    template <class T>
    requires std::derived_from<T, engine::core::Component>
    static T& Instantiate(T& original) {
        const engine::core::Transform& pose = original.transform();
        return Instantiate(original, pose.position(), pose.rotation(), nullptr);
    }
    template <class T>
    requires std::derived_from<T, engine::core::Component>
    static T& Instantiate(T& original, engine::core::Transform* parent) {
        const engine::core::Transform& pose = original.transform();
        return Instantiate(original, pose.position(), pose.rotation(), parent);
    }
    template <class T>
    requires std::derived_from<T, engine::core::Component>
    static T& Instantiate(T& original, const engine::math::Vector3& position,
                          const engine::math::Quaternion& rotation) {
        return Instantiate(original, position, rotation, nullptr);
    }
    template <class T>
    requires std::derived_from<T, engine::core::Component>
    static T& Instantiate(T& original, const engine::math::Vector3& position,
                          const engine::math::Quaternion& rotation,
                          engine::core::Transform* parent) {
        engine::core::SceneObject& templateObject = original.sceneObject();
        engine::core::SceneObject& taken = TakeInstance(templateObject);
        T& component = *taken.getComponent<T>();
        HandOut(templateObject, taken, position, rotation, parent);
        return component;
    }

    // Gives the object back to its pool. An object that no pool has in use is logged as an
    // error and destroyed.
    static void Destroy(engine::core::Component& component);
    static void Destroy(engine::core::SceneObject& object);
    // Gives it back after `t` seconds of game (scaled) time.
    static void Destroy(engine::core::Component& component, float t);
    static void Destroy(engine::core::SceneObject& object, float t);

protected:
    bool receivesFrameSteps() const override { return false; }
    void onDestroy() override;

private:
    static void CreatePool(engine::core::SceneObject& original);
    static engine::core::Transform& Container(engine::core::SceneObject& original);
    static engine::core::SceneObject& CreateInstance(engine::core::SceneObject& original);
    // Steps up to a ready instance: the pool if missing, then the oldest queued instance or a
    // new one.
    static engine::core::SceneObject& TakeInstance(engine::core::SceneObject& original);
    // Records it in use, places it and wakes it up.
    static void HandOut(engine::core::SceneObject& original, engine::core::SceneObject& taken,
                        const engine::math::Vector3& position,
                        const engine::math::Quaternion& rotation, engine::core::Transform* parent);
    static engine::routine::Routine
    GiveBackAfter(engine::object::Ref<engine::core::SceneObject> object, float t);
    static void ForgetPools();
};

} // namespace CorvaneTools::Dreskel
