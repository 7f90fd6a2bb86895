/*
 * Turns a parsed JSON document into scene objects in two passes. The first walks the object array
 * through createObject, which recurses into children, creates components, records ids in ids_ and
 * queues each "fields" block in pending_ as a pointer into the document plus a saved path. The
 * second, readFields, takes that queue in order, and reading a reference comes back into readRef,
 * which looks in ids_ or loads an asset. The document must therefore stay alive and unchanged
 * until build returns. Errors take their place from the Step objects in the first pass and from
 * the replayed path in the second.
 */
#include "engine/assets/HierarchyReader.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetError.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/SerializationError.h"

#include <fmt/format.h>

namespace engine::assets {

using nlohmann::json;
using reflect::TypeInfo;
using reflect::TypeRegistry;

// The key is copied into where_, because paths saved from where_ are used after the caller's view
// and this step are gone.
HierarchyReader::Step::Step(HierarchyReader& reader, std::string_view key) : reader_(reader) {
    reader_.where_.push_back({std::string(key), 0, false});
    reader_.path().pushKey(key);
}

HierarchyReader::Step::Step(HierarchyReader& reader, std::size_t index) : reader_(reader) {
    reader_.where_.push_back({{}, index, true});
    reader_.path().pushIndex(index);
}

// Steps are scoped locals, so they end in reverse order and each one removes exactly what it
// pushed, also while an exception unwinds.
HierarchyReader::Step::~Step() {
    reader_.where_.pop_back();
    reader_.path().pop();
}

HierarchyReader::HierarchyReader(AssetDatabase& database, std::string file)
    : database_(database), file_(std::move(file)) {}

void HierarchyReader::failHere(const std::string& reason) {
    // The path is empty at the document root, which is shown as "$".
    std::string where = path().toString();
    throw AssetError(file_, where.empty() ? "$" : where, reason);
}

// Reads a mandatory value. A missing key is reported at the enclosing object's path, since the key
// has no place of its own; a value of the wrong type is reported at the key's path.
template <class T>
T HierarchyReader::require(const json& object, const char* key, const char* what) {
    auto it = object.find(key);
    if (it == object.end()) {
        failHere(fmt::format("missing \"{}\" ({})", key, what));
    }
    try {
        return it->get<T>();
    } catch (const json::exception&) {
        // The step lives until failHere has composed the path, so the message points at the value
        // itself.
        Step step(*this, key);
        failHere(fmt::format("expected {}", what));
    }
}

std::vector<core::SceneObject*> HierarchyReader::build(const json& document,
                                                       std::string_view arrayKey,
                                                       core::Scene* scene,
                                                       core::Transform* parent) {
    if (!document.is_object()) {
        failHere("expected a JSON object at the top of the file");
    }
    std::vector<core::SceneObject*> roots;
    auto objects = document.find(arrayKey);
    if (objects == document.end()) {
        failHere(fmt::format("missing \"{}\"", arrayKey));
    }
    {
        // This block closes before any field is read: the path must be empty again, because
        // readFields pushes each saved path from the root.
        Step step(*this, arrayKey);
        if (!objects->is_array()) {
            failHere("expected an array of objects");
        }
        for (std::size_t i = 0; i < objects->size(); ++i) {
            Step item(*this, i);
            roots.push_back(&createObject((*objects)[i], scene, parent));
        }
    }
    // Every object exists now, so references may point forward.
    for (const PendingFields& pending : pending_) {
        readFields(pending);
    }
    return roots;
}

// The id is optional, and something without one can't be the target of a "ref". Objects and
// components share one map, so an object "ladder" and a component "ladder" in the same file
// collide.
void HierarchyReader::registerId(const json& description, core::ObjectId id) {
    auto it = description.find("id");
    if (it == description.end()) {
        return;
    }
    Step step(*this, "id");
    if (!it->is_string()) {
        failHere("expected a text id");
    }
    // emplace leaves an existing entry alone and returns false, which is how a duplicate is
    // noticed.
    if (!ids_.emplace(it->get<std::string>(), id).second) {
        failHere(fmt::format("id \"{}\" is used twice in this file", it->get<std::string>()));
    }
}

// Creates one object and, by recursion, everything below it. Values that need no references are
// applied at once; "fields" blocks are only queued, since they may name objects that don't exist
// yet.
core::SceneObject& HierarchyReader::createObject(const json& description, core::Scene* scene,
                                                 core::Transform* parent) {
    if (!description.is_object()) {
        failHere("expected an object description");
    }
    std::string name = description.contains("name")
                           ? require<std::string>(description, "name", "a text")
                           : std::string("New Object");
    // An optional "transform": {"type": <Transform class>, "fields": {...}} replaces the plain
    // transform (user-interface rectangles); its fields are read with the components'.
    std::unique_ptr<core::Transform> customTransform;
    // These locals carry the custom transform's fields past the creation of the object: they can
    // be queued only once the object owns its transform.
    const TypeInfo* transformType = nullptr;
    const json* transformFields = nullptr;
    std::vector<Segment> transformFieldsPath;
    if (auto custom = description.find("transform"); custom != description.end()) {
        Step step(*this, "transform");
        if (!custom->is_object()) {
            failHere("expected a transform description");
        }
        std::string typeName = require<std::string>(*custom, "type", "a transform class name");
        transformType = TypeRegistry::find(typeName);
        // This check is what makes the static_cast after create() valid, and it keeps create()
        // from being called on a class that can't be created.
        if (transformType == nullptr || !transformType->isA(TypeRegistry::get<core::Transform>()) ||
            !transformType->canCreate()) {
            Step typeStep(*this, "type");
            failHere(transformType ? fmt::format("{} is not a transform class", typeName)
                                   : fmt::format("unknown transform class \"{}\"", typeName));
        }
        customTransform.reset(static_cast<core::Transform*>(transformType->create().release()));
        if (auto fields = custom->find("fields"); fields != custom->end()) {
            Step fieldsStep(*this, "fields");
            transformFields = &*fields;
            // where_ is copied while both steps are open, so the saved path ends in "transform",
            // "fields". At the point of queuing, those steps are already gone.
            transformFieldsPath = where_;
        }
    }
    core::SceneObject& object =
        core::World::current().createSceneObject(name, scene, parent, std::move(customTransform));
    registerId(description, object.id());
    if (transformFields != nullptr) {
        // Queued before the object's components are visited, so the transform's fields are read
        // ahead of theirs.
        pending_.push_back(
            {&object.transform(), transformType, transformFields, std::move(transformFieldsPath)});
    }
    if (description.contains("active")) {
        object.setActive(require<bool>(description, "active", "true or false"));
    }
    if (description.contains("layer")) {
        int layer = require<int>(description, "layer", "a layer number");
        // Both ends are valid: 0 and 31 pass, -1 and 32 fail with the path of "layer".
        if (layer < 0 || layer > 31) {
            Step step(*this, "layer");
            failHere("layers go from 0 to 31");
        }
        object.setLayer(layer);
    }
    if (description.contains("tag")) {
        object.setTag(require<std::string>(description, "tag", "a text"));
    }
    // Runs in the first pass, so a queued transform field that sets the same value is applied
    // later and wins.
    applyTransform(object, description);

    if (auto components = description.find("components"); components != description.end()) {
        Step step(*this, "components");
        if (!components->is_array()) {
            failHere("expected an array of components");
        }
        for (std::size_t i = 0; i < components->size(); ++i) {
            Step item(*this, i);
            createComponent(object, (*components)[i]);
        }
    }
    if (auto children = description.find("children"); children != description.end()) {
        Step step(*this, "children");
        if (!children->is_array()) {
            failHere("expected an array of objects");
        }
        for (std::size_t i = 0; i < children->size(); ++i) {
            Step item(*this, i);
            // The new object's transform becomes the parent. The returned reference is dropped,
            // because build reports just the top-level objects as roots.
            createObject((*children)[i], scene, &object.transform());
        }
    }
    return object;
}

void HierarchyReader::applyTransform(core::SceneObject& object, const json& description) {
    // Gives no value when the key is absent, so the transform keeps what it has. The shape is
    // checked before any conversion: [0, 1, 0] gives a vector, while [0, 1] or [0, "1", 0] fails
    // at the key's path.
    auto vector3 = [&](const char* key) -> std::optional<math::Vector3> {
        auto it = description.find(key);
        if (it == description.end()) {
            return std::nullopt;
        }
        Step step(*this, key);
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            !(*it)[2].is_number()) {
            failHere("expected three numbers [x, y, z]");
        }
        return math::Vector3{(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    };
    core::Transform& transform = object.transform();
    if (auto position = vector3("position")) {
        transform.setLocalPosition(*position);
    }
    if (auto rotation = vector3("rotation")) {
        transform.setLocalRotation(math::Quaternion::euler(*rotation));
    }
    if (auto scale = vector3("scale")) {
        transform.setLocalScale(*scale);
    }
}

void HierarchyReader::createComponent(core::SceneObject& object, const json& description) {
    if (!description.is_object()) {
        failHere("expected a component description");
    }
    std::string typeName = require<std::string>(description, "type", "a component class name");
    const TypeInfo* type = TypeRegistry::find(typeName);
    if (type == nullptr || !type->isA(TypeRegistry::get<core::Component>())) {
        Step step(*this, "type");
        failHere(type ? fmt::format("{} is not a component class", typeName)
                      : fmt::format("unknown component class \"{}\"", typeName));
    }
    if (!type->canCreate()) {
        Step step(*this, "type");
        failHere(fmt::format("{} can't be added from a file (abstract or built in)", typeName));
    }
    // create() returns the general Object type. The isA check above permits the downcast, and the
    // raw pointer stays in use after addComponent takes ownership, for the id and the queued
    // fields.
    std::unique_ptr<core::Object> created = type->create();
    auto* component = static_cast<core::Component*>(created.release());
    if (description.contains("enabled")) {
        // Set before the component is attached, so addComponent receives it with its final flag.
        component->setEnabled(require<bool>(description, "enabled", "true or false"));
    }
    object.addComponent(std::unique_ptr<core::Component>(component), type->executionOrder());
    registerId(description, component->id());
    if (auto fields = description.find("fields"); fields != description.end()) {
        Step step(*this, "fields");
        // where_ ends in "fields" here; the copy lets readFields name the right place after this
        // step has closed.
        pending_.push_back({component, type, &*fields, where_});
    }
}

// Replays the saved path, so that an error inside the fields gets its full path from the document
// root, then reads the fields with this reader as the context that resolves references.
void HierarchyReader::readFields(const PendingFields& pending) {
    for (const Segment& segment : pending.path) {
        if (segment.isIndex) {
            path().pushIndex(segment.index);
        } else {
            path().pushKey(segment.key);
        }
    }
    try {
        pending.type->fieldsFromJson(pending.type->cast(*pending.component), *pending.fields,
                                     *this);
    } catch (const reflect::SerializationError& error) {
        // The reflection error knows the path and the reason but not the file, which is added
        // here.
        throw AssetError(file_, error.path(), error.reason());
    }
    for (std::size_t i = 0; i < pending.path.size(); ++i) {
        path().pop();
    }
}

// The forms are tried in order, so a text "ref" wins over an "asset" beside it. A "ref" or "asset"
// that isn't text is passed over and, unless another form matches, ends in the general failure
// below. The "live" form is left to the base class.
core::ObjectId HierarchyReader::readRef(const json& in, const TypeInfo& expected) {
    if (in.is_null()) {
        return {};
    }
    if (in.is_object()) {
        if (auto ref = in.find("ref"); ref != in.end() && ref->is_string()) {
            return resolveLocal(ref->get<std::string>(), expected);
        }
        if (auto asset = in.find("asset"); asset != in.end() && asset->is_string()) {
            return resolveAsset(asset->get<std::string>(), expected);
        }
        if (in.contains("live")) {
            return DeserializationContext::readRef(in, expected);
        }
    }
    fail("expected a reference: {\"ref\": <id in this file>}, {\"asset\": <name>} or null");
}

namespace {

// `object` itself when it fits, else its first fitting component, else its scene object.
core::Object* fitting(core::Object& object, const TypeInfo& expected) {
    if (expected.isInstance(object)) {
        return &object;
    }
    core::SceneObject* owner = dynamic_cast<core::SceneObject*>(&object);
    if (owner == nullptr) {
        // A component of the wrong class stands for its scene object: first that object is tried,
        // then its components in order. A reference to "climber" from a field expecting another
        // class thus finds that class on the same object. Something that is neither object nor
        // component gives null.
        if (auto* component = dynamic_cast<core::Component*>(&object)) {
            owner = &component->sceneObject();
            if (expected.isInstance(*owner)) {
                return owner;
            }
        }
    }
    if (owner != nullptr) {
        for (core::Component* component : owner->components()) {
            if (expected.isInstance(*component)) {
                return component;
            }
        }
    }
    return nullptr;
}

} // namespace

core::ObjectId HierarchyReader::resolveLocal(const std::string& id, const TypeInfo& expected) {
    auto found = ids_.find(id);
    if (found == ids_.end()) {
        fail(fmt::format("no object or component has the id \"{}\" in this file", id));
    }
    // ids_ holds ids, not pointers, so the object is looked up anew. One that no longer resolves
    // gets the same message as one without a match.
    core::Object* object = core::ObjectTable::resolveCurrent(found->second);
    core::Object* match = object ? fitting(*object, expected) : nullptr;
    if (match == nullptr) {
        fail(fmt::format("\"{}\" has no {}", id, expected.name()));
    }
    return match->id();
}

core::ObjectId HierarchyReader::resolveAsset(const std::string& name, const TypeInfo& expected) {
    core::Object* asset = nullptr;
    try {
        asset = database_.load(name);
    } catch (const AssetError& error) {
        // Converted into a failure of this reference, so the error names the place that asked for
        // the asset and carries the asset's own message inside.
        fail(fmt::format("asset \"{}\" is unreadable: {}", name, error.what()));
    }
    if (asset == nullptr) {
        fail(fmt::format("no asset is named \"{}\"", name));
    }
    // The loaded asset follows the same matching as local ids, so naming a template where a
    // component is expected gives its first fitting component.
    core::Object* match = fitting(*asset, expected);
    if (match == nullptr) {
        fail(fmt::format("asset \"{}\" is not a {}", name, expected.name()));
    }
    return match->id();
}

} // namespace engine::assets
