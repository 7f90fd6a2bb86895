#pragma once

#include "CorvaneTools/core/Attributes/ScriptExecutionOrderAttribute.h"
#include "CorvaneTools/core/DesignPatterns/SingletonAttribute.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeBuilder.h"

namespace CorvaneTools::Core::DesignPatterns {

// A scene component of which one instance is reachable through Instance(). T is the concrete
// subclass; it must be a reflected class (its SingletonAttribute, if any, is a class attribute
// in the type registry, and its registry name names auto-created objects):
//
//     class AudioManager : public Singleton<AudioManager> {
//     public:
//         CLIMB_REFLECTED(AudioManager);
//     };
//     CLIMB_REFLECT(AudioManager) { type.base<Singleton<AudioManager>>(); }
//
// Subclasses overriding onCreate() or onDestroy() call Singleton<T>'s step first.
template <class T>
class Singleton : public engine::core::Component {
public:
    CLIMB_REFLECTED(Singleton);

    // Registers before ordinary components run.
    static constexpr int kExecutionOrder =
        Attributes::ScriptExecutionOrderAttribute(-1000).ExecutionOrder;

    // The registered instance; when none is live, resolves one first (scene search, then
    // creation if the class's AutoCreate allows). None when nothing was found or created, and
    // always none for a new lookup once the application has begun to quit (or with no engine
    // running).
    static engine::object::Ref<T> Instance() {
        if (!_instance) {
            Resolve(nullptr, nullptr, false);
        }
        return _instance;
    }

    // Resolves with `instance` as the candidate, creating the component on `sceneObject` (or
    // on a new object) when the scene holds none, whatever the class's AutoCreate says.
    static void Instantiate(T* instance, engine::core::SceneObject* sceneObject) {
        Resolve(instance, sceneObject, true);
    }

    // Destroys the registered instance: its whole scene object when `destroySceneObject`, else
    // only the component. The registration is cleared when the destruction completes.
    static void Uninstantiate(bool destroySceneObject = false) {
        if (T* registered = _instance.get()) {
            engine::core::World& world = engine::core::World::current();
            if (destroySceneObject) {
                world.destroy(registered->sceneObject());
            } else {
                world.destroy(*registered);
            }
        }
    }

    ~Singleton() override {
        engine::device::Application::unsubscribe(quitSubscription_);
        // Removed without a destruction step (an abandoned construction, a table going away):
        // the registration must not outlive its object.
        if (isRegistered()) {
            _instance.reset();
        }
    }

protected:
    Singleton() {
        // Any live instance of T marks T as quitting, so that accesses made while the scene
        // objects are torn down create nothing.
        quitSubscription_ =
            engine::device::Application::onQuitting([] { applicationQuitting = true; });
    }

    // Called when the registered instance is destroyed, before its registration is cleared.
    virtual void OnUninstantiate() {}

    void onCreate() override {
        if (!isRegistered()) {
            Resolve(static_cast<T*>(this), nullptr, false);
        }
    }

    void onDestroy() override {
        if (isRegistered()) {
            OnUninstantiate();
            _instance.reset();
        }
    }

private:
    bool isRegistered() const { return !_instance.id().isNone() && _instance.id() == id(); }

    static const SingletonAttribute& attribute() {
        static const SingletonAttribute rules =
            SingletonAttribute::of(engine::reflect::TypeRegistry::get<T>());
        return rules;
    }

    static void destroyInstance(T& instance, DestroyMode mode) {
        engine::core::World& world = engine::core::World::current();
        if (mode == DestroyMode::SceneObject) {
            world.destroy(instance.sceneObject());
        } else {
            world.destroy(instance);
        }
    }

    static void Resolve(T* candidate, engine::core::SceneObject* sceneObject, bool forceCreation) {
        engine::core::World* running = engine::core::World::currentOrNull();
        if (applicationQuitting || running == nullptr) {
            return;
        }
        const SingletonAttribute& rules = attribute();
        engine::core::World& world = *running;

        if (T* registered = _instance.get()) {
            if (rules.MultipleInstance() == MultipleInstanceMode::Ignore) {
                if (candidate != nullptr && candidate != registered) {
                    destroyInstance(*candidate, rules.Destroy());
                }
                return;
            }
            destroyInstance(*registered, rules.Destroy());
        }

        // The candidate is registered only if the search finds it; a search may also return an
        // instance whose destruction is still pending (its destruction step clears it later).
        _instance = world.findFirst<T>();

        if (!_instance && (forceCreation || rules.AutoCreate() == AutoCreateMode::Enable)) {
            engine::core::SceneObject& holder =
                sceneObject != nullptr ? *sceneObject
                                       : engine::core::SceneObject::create(
                                             engine::reflect::TypeRegistry::get<T>().name());
            // On an active object the creation step runs here and registers the component
            // through a nested resolution; on an inactive one it is registered directly.
            T& added = holder.addComponent<T>();
            _instance = &added;
        }

        if (T* registered = _instance.get();
            registered != nullptr && rules.DontDestroyOnLoad() == DontDestroyOnLoadMode::Enable) {
            registered->sceneObject().keepAcrossLoads();
        }
    }

    static inline engine::object::Ref<T> _instance;
    static inline bool applicationQuitting = false;

    engine::device::SubscriptionId quitSubscription_ = 0;
};

template <class T>
void Singleton<T>::reflect(engine::reflect::TypeBuilder<Singleton>& type) {
    type.template base<engine::core::Component>().abstract();
}

} // namespace CorvaneTools::Core::DesignPatterns
