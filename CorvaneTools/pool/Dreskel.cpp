/*
 * Recycles copies of template objects: an instance moves between a queue of inactive copies and a
 * list of copies in use, both keyed by the template's id. Taking one runs TakeInstance and then
 * HandOut; Destroy goes the other way and finds the pool by searching the in-use lists for the
 * object's id. CreatePool must have made a template's entries before HandOut looks them up. The
 * references in the static maps turn null when their object dies, so dead entries are skipped or
 * dropped where they turn up, and the maps are emptied together with the pool component.
 */
#include "CorvaneTools/pool/Dreskel.h"

#include "engine/assets/Cloner.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/routine/Wait.h"

#include <algorithm>
#include <fmt/format.h>

namespace CorvaneTools::Dreskel {

using engine::core::SceneObject;
using engine::core::Transform;
using engine::core::World;
using engine::object::Ref;

CLIMB_REFLECT(Dreskel) {
    type.name("CorvaneTools.Dreskel.Dreskel").base<engine::core::Component>();
}

Dreskel& Dreskel::Instance() {
    if (!instance) {
        // A null reference that still carries an id means a registered component has died; on the
        // first call the id is none and there is nothing to forget.
        if (!instance.id().isNone()) {
            // The previous pool component is gone, and its containers with it.
            ForgetPools();
        }
        World& world = World::current();
        Dreskel* found = world.findFirst<Dreskel>(engine::core::FindMode::ActiveOnly);
        if (found == nullptr) {
            engine::reflect::TypeRegistry::get<Dreskel>();
            SceneObject& object = world.createSceneObject("New Object");
            found = &object.addComponent<Dreskel>();
            instance = Ref<Dreskel>(found);
            object.setName("Dreskel (Singleton)");
        } else {
            instance = Ref<Dreskel>(found);
        }
        // Applies to a component found in a scene as well as to a new one, since unloading its
        // scene would take the containers below it along.
        found->sceneObject().keepAcrossLoads();
    }
    return *instance;
}

void Dreskel::SetPoolSize(engine::core::Component& original, int size) {
    SetPoolSize(original.sceneObject(), size);
}

void Dreskel::SetPoolSize(SceneObject& original, int size) {
    // A pool that TakeInstance made on demand counts too, so prewarming has an effect only before
    // the template's first use. A size of zero or less creates an empty pool.
    if (pools.contains(original.id())) {
        return;
    }
    CreatePool(original);
    for (int i = 0; i < size; ++i) {
        SceneObject& created = CreateInstance(original);
        pools.find(original.id())->second.push(Ref<SceneObject>(created));
    }
}

void Dreskel::CreatePool(SceneObject& original) {
    const TemplateKey key = original.id();
    pools.try_emplace(key);
    inUse.try_emplace(key);
    SceneObject& container =
        World::current().createSceneObject(original.name(), nullptr, &Instance().transform());
    poolsParent.insert_or_assign(key, Ref<Transform>(container.transform()));
}

Transform& Dreskel::Container(SceneObject& original) {
    // A missing entry is created here as a null reference and is then handled like a destroyed
    // container.
    Ref<Transform>& container = poolsParent[original.id()];
    if (!container) {
        // Someone destroyed it; the pool's queued instances went with it.
        SceneObject& replacement =
            World::current().createSceneObject(original.name(), nullptr, &Instance().transform());
        container = Ref<Transform>(replacement.transform());
    }
    return *container;
}

// Returns the copy inactive and in neither the queue nor the in-use list; the caller must put it
// into one of them, or Destroy won't recognise it and liveCount() won't include it.
SceneObject& Dreskel::CreateInstance(SceneObject& original) {
    const TemplateKey key = original.id();
    Transform& container = Container(original);
    // Copies carry the engine's transform class, which only exists once registered.
    engine::reflect::TypeRegistry::get<Transform>();
    SceneObject& created = engine::assets::Cloner::instantiate(original, &container);

    // Instances destroyed with a scene are no longer in existence: drop them from the count.
    auto& used = inUse[key];
    std::erase_if(used, [](const Ref<SceneObject>& entry) { return !entry; });
    // The 1 stands for the new copy, which is not recorded yet. With 3 live queued instances and 2
    // in use, the container is renamed to "[6] " plus the template's name.
    const std::size_t existing = pools[key].liveCount() + used.size() + 1;
    container.sceneObject().setName(fmt::format("[{}] {}", existing, original.name()));

    created.setActive(false);
    return created;
}

// The result has left the queue but is not in use until HandOut records it, so the two calls
// belong together.
SceneObject& Dreskel::TakeInstance(SceneObject& original) {
    if (!pools.contains(original.id())) {
        CreatePool(original);
    }
    InstanceQueue& queue = pools.find(original.id())->second;
    while (!queue.empty()) {
        // An instance someone destroyed while it was queued is passed over.
        if (SceneObject* queued = queue.pop().get()) {
            return *queued;
        }
    }
    return CreateInstance(original);
}

void Dreskel::HandOut(SceneObject& original, SceneObject& taken,
                      const engine::math::Vector3& position,
                      const engine::math::Quaternion& rotation, Transform* parent) {
    // Recorded before activation, so code that runs when the object wakes can already give it back
    // through Destroy.
    inUse.find(original.id())->second.push_back(Ref<SceneObject>(taken));
    Transform& transform = taken.transform();
    transform.setPosition(position);
    transform.setRotation(rotation);
    // The world pose is set first and kept through the change of parent, which also moves the
    // object out of the pool's container. Activation comes last, so the object wakes at its final
    // place.
    transform.setParent(parent, true);
    taken.setActive(true);
}

void Dreskel::Destroy(engine::core::Component& component) {
    Destroy(component.sceneObject());
}

// The object doesn't know its template, so the in-use lists are searched one after another; the
// cost grows with the number of instances handed out. Giving the same object back twice finds no
// entry the second time and ends in the error path, which destroys it.
void Dreskel::Destroy(SceneObject& object) {
    const engine::object::ObjectId id = object.id();
    for (auto& [key, used] : inUse) {
        const auto found =
            std::find_if(used.begin(), used.end(),
                         [id](const Ref<SceneObject>& entry) { return entry.id() == id; });
        if (found == used.end()) {
            continue;
        }
        used.erase(found);
        pools.find(key)->second.push(Ref<SceneObject>(object));
        object.setActive(false);
        // The key is the template's id. While the template lives, Container can rebuild a lost
        // container under its name; once it is gone, an existing container is still used, and
        // without one the object keeps its current parent.
        if (SceneObject* original = Ref<SceneObject>::fromId(key).get()) {
            object.transform().setParent(&Container(*original), true);
        } else if (Transform* container = poolsParent[key].get()) {
            object.transform().setParent(container, true);
        }
        return;
    }
    engine::log::Log::error(fmt::format(
        "{} (engine.core.SceneObject) template not found, the object is destroyed", object.name()));
    World::current().destroy(object);
}

void Dreskel::Destroy(engine::core::Component& component, float t) {
    Destroy(component.sceneObject(), t);
}

void Dreskel::Destroy(SceneObject& object, float t) {
    // The routine runs on the pool component and holds a reference that turns null if the object
    // dies during the wait.
    Instance().startRoutine(GiveBackAfter(Ref<SceneObject>(object), t));
}

engine::routine::Routine Dreskel::GiveBackAfter(Ref<SceneObject> object, float t) {
    co_await engine::routine::Wait::seconds(t);
    // An object destroyed meanwhile has nothing left to give back.
    if (SceneObject* live = object.get()) {
        Destroy(*live);
    }
}

void Dreskel::ForgetPools() {
    pools.clear();
    inUse.clear();
    poolsParent.clear();
    // Clearing the reference also clears its id, so the next Instance() call doesn't forget the
    // pools again.
    instance.reset();
}

void Dreskel::onDestroy() {
    // The containers and queued instances go with the pool component; ids kept past the world
    // that made them could name objects of the next one.
    if (instance.id() == id()) {
        ForgetPools();
    }
}

} // namespace CorvaneTools::Dreskel
