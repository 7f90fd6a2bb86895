/*
 * Builds scene objects from a JSON description in two passes. The first walks the tree, creating
 * objects, transforms and components, recording local ids and queuing each component's fields; the
 * second reads the queued fields, when an id from anywhere in the file can be resolved. While
 * walking, Step maintains the path for error messages and a second record of it that is stored
 * with queued fields. Failures leave build as DataFileError. It neither opens a construction batch
 * nor removes objects already created, so the caller must do both, and since ids and queue are not
 * cleared, a reader serves one document.
 */
#include "engine/assets/HierarchyReader.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TransformKinds.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/datafile/DataFileError.h"
#include "engine/datafile/UnknownKey.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/JsonIo.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/SerializationError.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fmt/format.h>
#include <limits>

namespace engine::assets {

using nlohmann::json;
using reflect::TypeInfo;
using reflect::TypeRegistry;

// Pushes the same place onto both records: path() is what errors print, where_ is what
// createComponent can copy into the queue.
HierarchyReader::Step::Step(HierarchyReader& reader, std::string_view key) : reader_(reader) {
    reader_.where_.push_back({std::string(key), 0, false});
    reader_.path().pushKey(key);
}

// The flag tells readFields to replay this segment as an index and not as a key.
HierarchyReader::Step::Step(HierarchyReader& reader, std::size_t index) : reader_(reader) {
    reader_.where_.push_back({{}, index, true});
    reader_.path().pushIndex(index);
}

// Pops whatever is last, so steps have to end in the reverse order of their creation. Tying them
// to scopes ensures that, also when an exception passes through.
HierarchyReader::Step::~Step() {
    reader_.where_.pop_back();
    reader_.path().pop();
}

HierarchyReader::HierarchyReader(AssetDatabase& database, std::string file)
    : database_(database), file_(std::move(file)) {
    setRefusesUnknownKeys(true);
}

// Throws in every case; callers such as require depend on that and have no return after it. An
// empty path means the top of the document and is shown as "$".
void HierarchyReader::failHere(const std::string& reason) {
    std::string where = path().toString();
    throw datafile::DataFileError(file_, where.empty() ? "$" : where, reason);
}

// A missing key is reported at the object that lacks it, a value of the wrong type at the key
// itself. For the second component, a missing "type" points to components[1] and a numeric one to
// components[1].type.
template <class T>
T HierarchyReader::require(const json& object, const char* key, const char* what) {
    auto it = object.find(key);
    if (it == object.end()) {
        failHere(fmt::format("missing \"{}\" ({})", key, what));
    }
    try {
        return it->get<T>();
    } catch (const json::exception&) {
        Step step(*this, key);
        failHere(fmt::format("expected {}", what));
    }
}

std::vector<core::SceneObject*> HierarchyReader::build(const json& document,
                                                       std::string_view arrayKey,
                                                       core::Scene* scene,
                                                       core::Transform* parent) {
    // Field reading and readRef report through SerializationError, which knows the path but not
    // the file; the file name is added here. Errors from failHere already carry it and pass
    // through.
    try {
        return buildAll(document, arrayKey, scene, parent);
    } catch (const reflect::SerializationError& error) {
        throw datafile::DataFileError(file_, error.path(), error.reason());
    }
}

std::vector<core::SceneObject*> HierarchyReader::buildAll(const json& document,
                                                          std::string_view arrayKey,
                                                          core::Scene* scene,
                                                          core::Transform* parent) {
    if (!document.is_object()) {
        failHere("expected a JSON object at the top of the file");
    }
    // The caller picks the one key allowed at the top, "objects" in the case of templates.
    const std::array<std::string_view, 1> topKeys{arrayKey};
    reflect::JsonIo::checkKeys(document, topKeys, "top-level key", *this);
    std::vector<core::SceneObject*> roots;
    auto objects = document.find(arrayKey);
    if (objects == document.end()) {
        failHere(fmt::format("missing \"{}\"", arrayKey));
    }
    {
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

void HierarchyReader::registerId(const json& description, object::ObjectId id) {
    auto it = description.find("id");
    if (it == description.end()) {
        return;
    }
    Step step(*this, "id");
    if (!it->is_string()) {
        failHere("expected a text id");
    }
    // Objects and components share one set of ids. emplace leaves an existing entry alone and
    // reports false, which exposes the duplicate.
    if (!ids_.emplace(it->get<std::string>(), id).second) {
        failHere(fmt::format("id \"{}\" is used twice in this file", it->get<std::string>()));
    }
}

// Creates one object and, by recursion, everything below it. Keys are checked before anything is
// created, the transform is finished before components and children are added, and component
// fields are left to the second pass.
core::SceneObject& HierarchyReader::createObject(const json& description, core::Scene* scene,
                                                 core::Transform* parent) {
    if (!description.is_object()) {
        failHere("expected an object description");
    }
    checkObjectKeys(description);
    std::string name = description.contains("name")
                           ? require<std::string>(description, "name", "a text")
                           : std::string("New Object");
    // Null means that no special transform key is present, and createSceneObject then supplies the
    // plain transform.
    const TransformKinds::Kind* kind = transformKindOf(description);
    std::unique_ptr<core::Transform> transform;
    if (kind != nullptr) {
        transform.reset(static_cast<core::Transform*>(kind->type->create().release()));
    }
    core::SceneObject& object =
        core::World::current().createSceneObject(name, scene, parent, std::move(transform));
    registerId(description, object.id());
    if (description.contains("active")) {
        object.setActive(require<bool>(description, "active", "true or false"));
    }
    if (auto layer = description.find("layer"); layer != description.end()) {
        Step step(*this, "layer");
        // Read over the full 64-bit range so that the check below can give its own message: 32
        // yields "layers go from 0 to 31, got 32".
        const std::int64_t number =
            reflect::JsonIo::readInt(*layer, std::numeric_limits<std::int64_t>::min(),
                                     std::numeric_limits<std::int64_t>::max(), *this);
        if (number < 0 || number > 31) {
            failHere(fmt::format("layers go from 0 to 31, got {}", number));
        }
        object.setLayer(static_cast<int>(number));
    }
    if (description.contains("tag")) {
        object.setTag(require<std::string>(description, "tag", "a text"));
    }
    // Comes before the kind's own fields, which are thus read onto a transform that already has
    // its local pose.
    applyTransform(object, description);
    if (kind != nullptr) {
        // Read at once, not with the components' fields: children placed inside this
        // rectangle need its final size.
        Step step(*this, kind->key);
        // The second pass has not begun, so a "ref" in these fields can name this object or one
        // described earlier, but not one that comes later in the file.
        kind->type->fieldsFromJson(kind->type->cast(object.transform()), description.at(kind->key),
                                   *this);
    }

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
            // The new object's transform becomes the parent, and the steps add up to paths such as
            // $.objects[0].children[1].
            createObject((*children)[i], scene, &object.transform());
        }
    }
    return object;
}

// The allowed keys are the fixed ones plus the key of each transform kind. The combined list is
// put together only once a key has failed, to be handed to the error message.
void HierarchyReader::checkObjectKeys(const json& description) {
    static constexpr std::array<std::string_view, 10> kKeys{
        "id",       "name",     "active", "layer",      "tag",
        "position", "rotation", "scale",  "components", "children"};
    for (const auto& [key, value] : description.items()) {
        if (std::find(kKeys.begin(), kKeys.end(), key) != kKeys.end() ||
            TransformKinds::find(key) != nullptr) {
            continue;
        }
        std::vector<std::string_view> known(kKeys.begin(), kKeys.end());
        for (const TransformKinds::Kind& kind : TransformKinds::all()) {
            known.push_back(kind.key);
        }
        Step step(*this, key);
        failHere(datafile::UnknownKey::reason("object key", key, known));
    }
}

const TransformKinds::Kind* HierarchyReader::transformKindOf(const json& description) {
    const TransformKinds::Kind* found = nullptr;
    // The loop goes on after a match because an object has one transform: a second kind key in the
    // same description is an error, not a choice.
    for (const TransformKinds::Kind& kind : TransformKinds::all()) {
        if (!description.contains(kind.key)) {
            continue;
        }
        if (found != nullptr) {
            Step step(*this, kind.key);
            failHere(fmt::format("\"{}\" and \"{}\" both set the transform's class", found->key,
                                 kind.key));
        }
        found = &kind;
    }
    return found;
}

// A missing key leaves that part of the transform as it was created.
void HierarchyReader::applyTransform(core::SceneObject& object, const json& description) {
    auto vector3 = [&](const char* key) -> std::optional<math::Vector3> {
        auto it = description.find(key);
        if (it == description.end()) {
            return std::nullopt;
        }
        Step step(*this, key);
        // Type and length are tested before the elements are accessed, so [1, 2] is refused here.
        // Whole numbers and fractions both pass.
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            !(*it)[2].is_number()) {
            failHere("expected three numbers [x, y, z]");
        }
        std::array<float, 3> xyz{};
        for (std::size_t i = 0; i < xyz.size(); ++i) {
            // Lets a failed conversion name the exact element, such as scale[1].
            Step element(*this, i);
            xyz[i] = reflect::JsonIo::readFloat((*it)[i], *this); // refuses what a float can't hold
        }
        return math::Vector3{xyz[0], xyz[1], xyz[2]};
    };
    core::Transform& transform = object.transform();
    if (auto position = vector3("position")) {
        transform.setLocalPosition(*position);
    }
    if (auto rotation = vector3("rotation")) {
        // The file gives three Euler angles, not the four parts of a quaternion.
        transform.setLocalRotation(math::Quaternion::euler(*rotation));
    }
    if (auto scale = vector3("scale")) {
        transform.setLocalScale(*scale);
    }
}

// Creates the component and attaches it, but only queues its fields, since they may refer to ids
// that have not been read yet.
void HierarchyReader::createComponent(core::SceneObject& object, const json& description) {
    if (!description.is_object()) {
        failHere("expected a component description");
    }
    static constexpr std::array<std::string_view, 4> kKeys{"type", "id", "enabled", "fields"};
    reflect::JsonIo::checkKeys(description, kKeys, "component key", *this);
    std::string typeName = require<std::string>(description, "type", "a component class name");
    const TypeInfo* type = TypeRegistry::find(typeName);
    // An unknown name and a registered class that is not a component are both refused at "type",
    // with different messages.
    if (type == nullptr || !type->isA(TypeRegistry::get<core::Component>())) {
        Step step(*this, "type");
        failHere(type ? fmt::format("{} is not a component class", typeName)
                      : fmt::format("unknown component class \"{}\"", typeName));
    }
    if (!type->canCreate()) {
        Step step(*this, "type");
        failHere(fmt::format("{} can't be added from a file (abstract or built in)", typeName));
    }
    std::unique_ptr<object::Object> created = type->create();
    auto* component = static_cast<core::Component*>(created.release());
    // Set before the component is attached, so it joins the object with its final flag.
    if (description.contains("enabled")) {
        component->setEnabled(require<bool>(description, "enabled", "true or false"));
    }
    object.addComponent(std::unique_ptr<core::Component>(component), type->executionOrder());
    registerId(description, component->id());
    // Read even when absent: a field the class requires must then be reported missing.
    static const json kNoFields = json::object();
    auto fields = description.find("fields");
    // Must be in place before the push below, which copies where_: the stored path then ends in
    // "fields", for example $.objects[0].components[1].fields.
    Step step(*this, "fields");
    pending_.push_back(
        {component, type, fields != description.end() ? &*fields : &kNoFields, where_});
}

void HierarchyReader::readFields(const PendingFields& pending) {
    // The steps of the first pass are long gone, so the stored path is replayed to make errors
    // name the component's place in the file.
    for (const Segment& segment : pending.path) {
        if (segment.isIndex) {
            path().pushIndex(segment.index);
        } else {
            path().pushKey(segment.key);
        }
    }
    pending.type->fieldsFromJson(pending.type->cast(*pending.component), *pending.fields, *this);
    // Returns path() to empty for the next component. An exception skips this, which does no harm
    // as buildAll stops at the first failure.
    for (std::size_t i = 0; i < pending.path.size(); ++i) {
        path().pop();
    }
}

// Called while fields are being read. Null gives an empty id; other references are objects with
// exactly one key, so one that has both "ref" and "asset" falls through to the error.
object::ObjectId HierarchyReader::readRef(const json& in, const TypeInfo& expected) {
    if (in.is_null()) {
        return {};
    }
    if (in.is_object() && in.size() == 1) {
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
object::Object* fitting(object::Object& object, const TypeInfo& expected) {
    // Lets a file name an object where a field wants one of its components. If "door" is a scene
    // object and the field expects a component class, the first component of that class in the
    // object's order is taken. Given a component, the search covers its scene object and its
    // siblings, but not parents or children. A data asset has no owner, so it fits by itself or
    // not at all.
    if (expected.isInstance(object)) {
        return &object;
    }
    core::SceneObject* owner = dynamic_cast<core::SceneObject*>(&object);
    if (owner == nullptr) {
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

// An id that is not in the file and an id whose object offers nothing of the expected type fail
// with different messages. The returned id may belong to another object than the one named, since
// fitting can pick a component.
object::ObjectId HierarchyReader::resolveLocal(const std::string& id, const TypeInfo& expected) {
    auto found = ids_.find(id);
    if (found == ids_.end()) {
        fail(fmt::format("no object or component has the id \"{}\" in this file", id));
    }
    object::Object* object = object::ObjectTable::resolveCurrent(found->second);
    object::Object* match = object ? fitting(*object, expected) : nullptr;
    if (match == nullptr) {
        fail(fmt::format("\"{}\" has no {}", id, expected.name()));
    }
    return match->id();
}

object::ObjectId HierarchyReader::resolveAsset(const std::string& name, const TypeInfo& expected) {
    object::Object* asset = nullptr;
    try {
        // Can lead back into readTemplate for a template that is still being read; its complaint
        // about the cycle arrives here as a DataFileError.
        asset = database_.load(name);
    } catch (const datafile::DataFileError& error) {
        // Reported again as a failure of this reference, so the message has both the place that
        // names the asset and the asset's own error.
        fail(fmt::format("asset \"{}\" is unreadable: {}", name, error.what()));
    }
    if (asset == nullptr) {
        fail(fmt::format("no asset is named \"{}\"", name));
    }
    // A template loads as its root object, so a field that expects a component class gets the
    // matching component on that root.
    object::Object* match = fitting(*asset, expected);
    if (match == nullptr) {
        fail(fmt::format("asset \"{}\" is not a {}", name, expected.name()));
    }
    return match->id();
}

} // namespace engine::assets
