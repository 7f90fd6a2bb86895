/*
 * Copies hierarchies and data assets through their registered type descriptions. A hierarchy takes
 * two passes inside one construction batch of the world: the first creates the objects and
 * components and records which copy stands for which original, the second sends each component's
 * fields through JSON into its copy, swapping ids on the way. Copying a component copies its whole
 * scene object and then looks up the matching copy. A data asset has its fields copied directly,
 * without an id map.
 */
#include "engine/assets/Cloner.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/SerializationContext.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <unordered_map>

namespace engine::assets {

using reflect::TypeInfo;
using reflect::TypeRegistry;

namespace {

// Writes references as live ids, redirected to the copies for objects inside the copy.
class RemappingWriter final : public reflect::SerializationContext {
public:
    explicit RemappingWriter(const std::unordered_map<object::ObjectId, object::ObjectId>& remap)
        : remap_(remap) {}

    // An id that is not in the map lies outside the copied hierarchy, so original and copy share
    // that target. With 7 mapped to 21, a reference to 7 is written as 21 and one to 9 stays 9.
    nlohmann::json writeRef(object::ObjectId id, const TypeInfo& expected) override {
        auto it = remap_.find(id);
        return SerializationContext::writeRef(it == remap_.end() ? id : it->second, expected);
    }

private:
    const std::unordered_map<object::ObjectId, object::ObjectId>& remap_;
};

// Throws instead of quietly leaving out a component that can't be described.
const TypeInfo& registeredType(const object::Object& object) {
    const TypeInfo* type = TypeRegistry::of(object);
    if (type == nullptr) {
        throw std::logic_error(
            fmt::format("'{}' can't be copied: its class is not registered", object.name()));
    }
    return *type;
}

class HierarchyCopy {
public:
    core::SceneObject& copy(core::SceneObject& root, core::Transform* parent) {
        core::SceneObject& top = copyObject(root, parent);
        top.setName(root.name() + " (Clone)");
        // Fields wait until the whole tree exists, because only then does remap_ know every copy;
        // a reference from the first child to the last would otherwise still point at the
        // original.
        for (auto& [original, clone] : pairs_) {
            copyFields(*original, *clone);
        }
        return top;
    }

    // Null when the original was not part of this copy, or when its copy no longer resolves.
    object::Object* cloneOf(const object::Object& original) const {
        auto it = remap_.find(original.id());
        return it == remap_.end() ? nullptr : object::ObjectTable::resolveCurrent(it->second);
    }

private:
    core::SceneObject& copyObject(core::SceneObject& original, core::Transform* parent) {
        core::World& world = core::World::current();
        core::Transform& source = original.transform();
        std::unique_ptr<core::Transform> transform;
        // createSceneObject supplies a plain Transform when given none, so an instance is made
        // here just for derived classes, which would otherwise lose their type.
        if (typeid(source) != typeid(core::Transform)) {
            transform.reset(
                static_cast<core::Transform*>(registeredType(source).create().release()));
        }
        core::SceneObject& clone =
            world.createSceneObject(original.name(), nullptr, parent, std::move(transform));
        clone.setActive(original.activeSelf());
        clone.setLayer(original.layer());
        clone.setTag(original.tag());
        clone.transform().setLocalPosition(source.localPosition());
        clone.transform().setLocalRotation(source.localRotation());
        clone.transform().setLocalScale(source.localScale());
        // The object and its transform have separate ids, and a reference may name either one.
        remap_[original.id()] = clone.id();
        remap_[source.id()] = clone.transform().id();
        pairs_.emplace_back(&source, &clone.transform());

        for (core::Component* component : original.components()) {
            // The transform already came with the scene object and was paired above.
            if (component == &source) {
                continue;
            }
            const TypeInfo& type = registeredType(*component);
            std::unique_ptr<object::Object> created = type.create();
            auto* copy = static_cast<core::Component*>(created.release());
            copy->setEnabled(component->enabled());
            copy->setName(component->name());
            clone.addComponent(std::unique_ptr<core::Component>(copy), type.executionOrder());
            remap_[component->id()] = copy->id();
            pairs_.emplace_back(component, copy);
        }
        for (core::Transform* child : source.children()) {
            copyObject(child->sceneObject(), &clone.transform());
        }
        return clone;
    }

    // The writer puts redirected live ids into the JSON, and a plain reader context turns them
    // back into references on the copy.
    void copyFields(core::Component& original, core::Component& clone) {
        const TypeInfo& type = registeredType(original);
        RemappingWriter writer(remap_);
        nlohmann::json fields = nlohmann::json::object();
        type.fieldsToJson(type.cast(original), fields, writer);
        reflect::DeserializationContext reader;
        type.fieldsFromJson(type.cast(clone), fields, reader);
    }

    std::unordered_map<object::ObjectId, object::ObjectId> remap_;
    std::vector<std::pair<core::Component*, core::Component*>> pairs_;
};

// Returns the finished copy with its id map, which the component overload needs to find its
// result; top receives the new root.
HierarchyCopy copyInBatch(core::SceneObject& root, const Cloner::Placement& placement,
                          core::SceneObject*& top) {
    core::World& world = core::World::current();
    HierarchyCopy copy;
    world.beginConstruction();
    try {
        core::Transform& source = root.transform();
        math::Vector3 worldPosition = source.position();
        math::Quaternion worldRotation = source.rotation();
        top = &copy.copy(root, placement.parent);
        core::Transform& placed = top->transform();
        // Applied in order of precedence: an explicit position or rotation below overrides the
        // kept world pose. Scale is not adjusted, so the copy has the original's local scale under
        // its new parent.
        if (placement.worldPositionStays) {
            placed.setPosition(worldPosition);
            placed.setRotation(worldRotation);
        }
        if (placement.position) {
            placed.setPosition(*placement.position);
        }
        if (placement.rotation) {
            placed.setRotation(*placement.rotation);
        }
    } catch (...) {
        world.abandonConstruction();
        throw;
    }
    // Placement and fields must be final by now, because the copy's components wake up when the
    // batch ends.
    world.endConstruction();
    return copy;
}

} // namespace

core::SceneObject& Cloner::instantiate(core::SceneObject& original, const Placement& placement) {
    core::SceneObject* top = nullptr;
    copyInBatch(original, placement, top);
    return *top;
}

core::Component& Cloner::instantiate(core::Component& original, const Placement& placement) {
    core::SceneObject* top = nullptr;
    HierarchyCopy copy = copyInBatch(original.sceneObject(), placement, top);
    auto* clone = static_cast<core::Component*>(copy.cloneOf(original));
    // Components have already woken by this point and may have destroyed the copy, hence the
    // lookup by id instead of a pointer kept from the first pass.
    if (clone == nullptr) {
        throw std::logic_error(
            fmt::format("the copy of '{}' destroyed itself while waking up", original.name()));
    }
    return *clone;
}

core::DataAsset& Cloner::instantiate(core::DataAsset& original) {
    const TypeInfo& type = registeredType(original);
    core::World& world = core::World::current();
    // The world's object table owns the copy. It enters no asset cache, so each call yields a
    // separate object.
    auto* copy = static_cast<core::DataAsset*>(world.objects().adopt(type.create()));
    copy->setName(original.name() + " (Clone)");
    type.copyFields(type.cast(original), type.cast(*copy));
    copy->notifyLoaded();
    return *copy;
}

} // namespace engine::assets
