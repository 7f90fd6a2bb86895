/*
 * Loads data assets and templates by name from JSON files under a root folder and keeps their
 * object ids in one cache, so later requests for a name get the same object. A request looks in
 * the cache, then for a file with the matching suffix, and hands the parsed document to a reader
 * that creates the object. Data assets enter the cache before their fields are read, templates
 * after their hierarchy is built, so a cycle of data assets works and a cycle of templates is
 * refused. Reading anything needs a current World, which owns the created objects.
 */
#include "engine/assets/AssetDatabase.h"

#include "engine/assets/HierarchyReader.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/datafile/DataFileError.h"
#include "engine/datafile/JsonFile.h"
#include "engine/datafile/UnknownKey.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/SerializationError.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine::assets {

namespace {
AssetDatabase* g_current = nullptr;
}

// The holder object inside this scene is not made yet: that needs a current World, so it waits for
// the first template.
AssetDatabase::AssetDatabase(std::filesystem::path root)
    : root_(std::move(root)),
      templateScene_(std::make_unique<core::Scene>(-1, "Templates", "", -1)) {}

AssetDatabase::~AssetDatabase() {
    // A database that has been replaced by another install must not uninstall its successor.
    if (g_current == this) {
        g_current = nullptr;
    }
    core::World* world = core::World::currentOrNull();
    if (world == nullptr) {
        return;
    }
    // Templates and assets go with the database: nothing may point into its template scene.
    for (const auto& [name, id] : cache_) {
        if (object::Object* asset = world->objects().resolve(id)) {
            // Cached scene objects are passed over here: the roots that readTemplate builds hang
            // under the holder, which is destroyed after the loop.
            if (dynamic_cast<core::SceneObject*>(asset) == nullptr) {
                world->destroyImmediately(*asset);
            }
        }
    }
    if (object::Object* holder = world->objects().resolve(holder_)) {
        world->destroyImmediately(*holder);
    }
}

AssetDatabase& AssetDatabase::current() {
    if (g_current == nullptr) {
        throw std::logic_error("no asset database is installed");
    }
    return *g_current;
}

AssetDatabase* AssetDatabase::currentOrNull() {
    return g_current;
}

// Hands back the previous database so the caller can reinstall it later; null uninstalls.
// Ownership stays with the caller.
AssetDatabase* AssetDatabase::install(AssetDatabase* database) {
    return std::exchange(g_current, database);
}

// The suffix is appended as text instead of replacing an extension, so a dot in a name survives:
// "Maps/v1.2" with ".asset.json" becomes "Maps/v1.2.asset.json" below the root.
std::filesystem::path AssetDatabase::pathOf(std::string_view name, std::string_view suffix) const {
    return root_ / (std::string(name) + std::string(suffix));
}

// The cache counts too, because an asset registered through add may have no file. A file is not
// opened, so a malformed one still exists.
bool AssetDatabase::exists(std::string_view name) const {
    return cached(name) != nullptr || std::filesystem::exists(pathOf(name, kDataAssetSuffix)) ||
           std::filesystem::exists(pathOf(name, kTemplateSuffix));
}

// The id is resolved anew on each call. One that no longer resolves counts as not cached, and the
// load methods then go back to the file.
object::Object* AssetDatabase::cached(std::string_view name) const {
    auto it = cache_.find(std::string(name));
    return it == cache_.end() ? nullptr : object::ObjectTable::resolveCurrent(it->second);
}

// Replaces an earlier entry of the same name without touching the object it named. The destructor
// destroys an added asset too, unless it is a scene object.
void AssetDatabase::add(std::string name, object::Object& asset) {
    cache_[name] = asset.id();
}

// When both kinds of file exist for a name that is not cached, the data asset wins, and an error
// in it is thrown before the template is tried.
object::Object* AssetDatabase::load(std::string_view name) {
    if (object::Object* asset = cached(name)) {
        return asset;
    }
    if (core::DataAsset* asset = loadDataAsset(name)) {
        return asset;
    }
    return loadTemplate(name);
}

core::DataAsset* AssetDatabase::loadDataAsset(std::string_view name) {
    // A template cached under the same name fails the cast. The data asset file is then looked
    // for, and reading it takes over the cache entry.
    if (auto* asset = dynamic_cast<core::DataAsset*>(cached(name))) {
        return asset;
    }
    std::filesystem::path file = pathOf(name, kDataAssetSuffix);
    if (!std::filesystem::exists(file)) {
        return nullptr;
    }
    return readDataAsset(std::string(name), file.string(), datafile::JsonFile::read(file));
}

core::SceneObject* AssetDatabase::loadTemplate(std::string_view name) {
    if (auto* root = dynamic_cast<core::SceneObject*>(cached(name))) {
        return root;
    }
    std::filesystem::path file = pathOf(name, kTemplateSuffix);
    if (!std::filesystem::exists(file)) {
        return nullptr;
    }
    return readTemplate(std::string(name), file.string(), datafile::JsonFile::read(file));
}

object::Object* AssetDatabase::loadText(std::string_view name, std::string_view suffix,
                                        std::string_view text) {
    // The name serves error messages; no such file has to exist. The cache is not consulted
    // either, so the text is read even when the name is already loaded, and the new asset replaces
    // the old entry.
    const std::string fileName = pathOf(name, suffix).string();
    nlohmann::json document = datafile::JsonFile::parse(text, fileName);
    if (suffix == kDataAssetSuffix) {
        return readDataAsset(std::string(name), fileName, document);
    }
    if (suffix == kTemplateSuffix) {
        return readTemplate(std::string(name), fileName, document);
    }
    throw std::invalid_argument(fmt::format("\"{}\" is not an asset file suffix", suffix));
}

namespace {

// Reads the fields of one data asset; references resolve like a template's, without local ids.
class DataAssetReader : public reflect::DeserializationContext {
public:
    explicit DataAssetReader(AssetDatabase& database) : database_(database) {
        setRefusesUnknownKeys(true);
    }

    // Loading the target can lead back into readDataAsset. In a cycle the target is found in the
    // cache, possibly with its own fields still unread, so its id can be used here but its
    // contents can't. Unlike HierarchyReader, this does not search a template for a fitting
    // component: the named object itself must be of the expected type.
    object::ObjectId readRef(const nlohmann::json& in, const reflect::TypeInfo& expected) override {
        if (in.is_object() && in.size() == 1) {
            if (auto asset = in.find("asset"); asset != in.end() && asset->is_string()) {
                object::Object* found = database_.load(asset->get<std::string>());
                if (found == nullptr) {
                    fail(fmt::format("no asset is named \"{}\"", asset->get<std::string>()));
                }
                if (!expected.isInstance(*found)) {
                    fail(fmt::format("asset \"{}\" is not a {}", asset->get<std::string>(),
                                     expected.name()));
                }
                return found->id();
            }
        }
        if (in.is_null()) {
            return {};
        }
        fail("expected a reference: {\"asset\": <name>} or null");
    }

private:
    AssetDatabase& database_;
};

} // namespace

core::DataAsset* AssetDatabase::readDataAsset(const std::string& name, const std::string& fileName,
                                              const nlohmann::json& document) {
    // The contains test has to come before the subscript, which on a const document requires the
    // key to exist.
    if (!document.is_object() || !document.contains("type") || !document["type"].is_string()) {
        throw datafile::DataFileError(fileName, "$",
                                      "expected {\"type\": <data asset class>, \"fields\": {...}}");
    }
    static constexpr std::array<std::string_view, 2> kKeys{"type", "fields"};
    datafile::UnknownKey::refuse(document, kKeys, "top-level key", fileName, "$");
    const std::string typeName = document["type"].get<std::string>();
    const reflect::TypeInfo* type = reflect::TypeRegistry::find(typeName);
    if (type == nullptr || !type->isA(reflect::TypeRegistry::get<core::DataAsset>()) ||
        !type->canCreate()) {
        throw datafile::DataFileError(
            fileName, "$.type",
            type ? fmt::format("{} is not a data asset class", typeName)
                 : fmt::format("unknown data asset class \"{}\"", typeName));
    }
    core::World& world = core::World::current();
    // The world's object table now owns the asset, so each failure below must release it as well
    // as drop its cache entry.
    auto* asset = static_cast<core::DataAsset*>(world.objects().adopt(type->create()));
    // Just the last part of the path: "Settings/StepSpacing" is named "StepSpacing".
    asset->setName(std::filesystem::path(name).filename().string());
    // Cached before its fields are read, so assets may refer to each other in a cycle.
    cache_[name] = asset->id();
    try {
        // Read even when absent: a field the class requires must then be reported missing.
        static const nlohmann::json kNoFields = nlohmann::json::object();
        const auto fields = document.find("fields");
        DataAssetReader reader(*this);
        // Makes error paths start at the top of the document instead of inside the fields object.
        reader.path().pushKey("fields");
        type->fieldsFromJson(type->cast(*asset), fields != document.end() ? *fields : kNoFields,
                             reader);
    } catch (const reflect::SerializationError& error) {
        cache_.erase(name);
        world.objects().release(asset->id());
        throw datafile::DataFileError(fileName, error.path(), error.reason());
    } catch (...) {
        cache_.erase(name);
        world.objects().release(asset->id());
        throw;
    }
    // Comes after the asset's own fields are complete, but not necessarily those of its partners:
    // in a cycle A -> B -> A that starts with A, B is notified while A is still being read.
    asset->notifyLoaded();
    return asset;
}

core::SceneObject& AssetDatabase::templateHolder() {
    // Made on first use, and made again if the earlier holder no longer resolves. The cast holds
    // because holder_ is assigned nowhere but below.
    if (auto* holder =
            static_cast<core::SceneObject*>(object::ObjectTable::resolveCurrent(holder_))) {
        return *holder;
    }
    core::World& world = core::World::current();
    world.beginConstruction(true);
    core::SceneObject& holder = world.createSceneObject("Templates", templateScene_.get());
    // Deactivated before the construction batch ends, so that nothing sees the holder active once
    // the batch is over.
    holder.setActive(false);
    world.endConstruction();
    holder_ = holder.id();
    return holder;
}

core::SceneObject* AssetDatabase::readTemplate(const std::string& name, const std::string& fileName,
                                               const nlohmann::json& document) {
    // A template is cached only once built, so one that refers to itself, directly or through
    // others, would be read again and again.
    if (std::find(templatesBeingRead_.begin(), templatesBeingRead_.end(), name) !=
        templatesBeingRead_.end()) {
        std::string chain;
        // If A needs B and B needs A, the list is [A, B] when A comes up again, and the message
        // shows "A -> B -> A".
        for (const std::string& reading : templatesBeingRead_) {
            chain += reading + " -> ";
        }
        throw datafile::DataFileError(
            fileName, "$",
            fmt::format("template \"{}\" refers to itself: {}{}", name, chain, name));
    }
    templatesBeingRead_.push_back(name);
    // Takes the name off again on every way out, exceptions included. Nested reads finish before
    // the outer one, so the last entry is this call's own.
    struct Done {
        std::vector<std::string>& reading;
        ~Done() { reading.pop_back(); }
    } done{templatesBeingRead_};

    core::World& world = core::World::current();
    // Fetched before the batch below is opened, since making the holder runs a batch of its own.
    core::SceneObject& holder = templateHolder();
    HierarchyReader reader(*this, fileName);
    world.beginConstruction(true);
    try {
        auto roots = reader.build(document, "objects", nullptr, &holder.transform());
        // Zero roots or several are refused inside the try block, so whatever was built goes the
        // same way as after any other failure, and the name stays uncached.
        if (roots.size() != 1) {
            throw datafile::DataFileError(fileName, "$.objects",
                                          "a template holds exactly one root object");
        }
        world.endConstruction();
        cache_[name] = roots.front()->id();
        return roots.front();
    } catch (...) {
        world.abandonConstruction();
        throw;
    }
}

} // namespace engine::assets
