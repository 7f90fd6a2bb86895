#pragma once

#include "engine/assets/TransformKinds.h"
#include "engine/object/ObjectId.h"
#include "engine/reflect/DeserializationContext.h"

#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::core {
class Component;
class Scene;
class SceneObject;
class Transform;
} // namespace engine::core

namespace engine::reflect {
class TypeInfo;
}

namespace engine::assets {

class AssetDatabase;

// Builds scene objects from their description in a scene or template file:
//
//   {"id": "player", "name": "Player", "active": true, "layer": 0, "tag": "Player",
//    "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],      (local, euler)
//    "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//                      "sizeDelta": [0, 0], "anchoredPosition": [0, 0]},     (optional)
//    "components": [{"type": "Climber", "id": "climber", "enabled": true,
//                    "fields": {"speed": 2, "ladder": {"ref": "ladder"},
//                               "spacing": {"asset": "Settings/StepSpacing"}}}],
//    "children": [ ... ]}
//
// A key registered with TransformKinds ("rectTransform" once the user interface has registered
// its types) gives the object a transform of that class and sets the transform's fields.
// References: {"ref": id} names an object or component of the same file (an object id where a
// component is expected means that object's first component of the expected class);
// {"asset": name} names a data asset or template; null is none. Objects are all created
// before any field is read, so references may point forward. Keys that nothing reads are
// refused, as misspellings (object and component keys, fields, keys inside field values).
// Any error throws datafile::DataFileError with the file and JSON path; the caller runs the
// build inside a construction batch and abandons it on error, so nothing half-built survives.
class HierarchyReader : private reflect::DeserializationContext {
public:
    HierarchyReader(AssetDatabase& database, std::string file);

    // Builds every object of `objects` (a JSON array found at `arrayKey` of the document) at
    // the root of `scene`, or under `parent`. Returns the new roots in order.
    std::vector<core::SceneObject*> build(const nlohmann::json& document, std::string_view arrayKey,
                                          core::Scene* scene, core::Transform* parent);

private:
    struct Segment {
        std::string key;
        std::size_t index = 0;
        bool isIndex = false;
    };
    struct PendingFields {
        core::Component* component;
        const reflect::TypeInfo* type;
        const nlohmann::json* fields;
        std::vector<Segment> path; // from the document root to "fields"
    };
    // Keeps `where_` and the reader's JSON path in step while walking the document.
    class Step {
    public:
        Step(HierarchyReader& reader, std::string_view key);
        Step(HierarchyReader& reader, std::size_t index);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        HierarchyReader& reader_;
    };

    std::vector<core::SceneObject*> buildAll(const nlohmann::json& document,
                                             std::string_view arrayKey, core::Scene* scene,
                                             core::Transform* parent);
    void checkObjectKeys(const nlohmann::json& description);
    core::SceneObject& createObject(const nlohmann::json& description, core::Scene* scene,
                                    core::Transform* parent);
    void createComponent(core::SceneObject& object, const nlohmann::json& description);
    const TransformKinds::Kind* transformKindOf(const nlohmann::json& description);
    void applyTransform(core::SceneObject& object, const nlohmann::json& description);
    void registerId(const nlohmann::json& description, object::ObjectId id);
    void readFields(const PendingFields& pending);

    object::ObjectId readRef(const nlohmann::json& in, const reflect::TypeInfo& expected) override;
    object::ObjectId resolveLocal(const std::string& id, const reflect::TypeInfo& expected);
    object::ObjectId resolveAsset(const std::string& name, const reflect::TypeInfo& expected);

    [[noreturn]] void failHere(const std::string& reason);
    template <class T>
    T require(const nlohmann::json& object, const char* key, const char* what);

    AssetDatabase& database_;
    std::string file_;
    std::unordered_map<std::string, object::ObjectId> ids_;
    std::vector<PendingFields> pending_;
    std::vector<Segment> where_;
};

} // namespace engine::assets
