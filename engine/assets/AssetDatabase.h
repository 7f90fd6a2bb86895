#pragma once

#include "engine/core/DataAsset.h"
#include "engine/object/ObjectId.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::core {
class Scene;
class SceneObject;
} // namespace engine::core

namespace engine::assets {

// The game's data files under one root folder, loaded by name and shared.
//
// A name is a path below the root without its kind suffix: "Settings/StepSpacing" is the data
// asset "Settings/StepSpacing.asset.json" or the template "Settings/StepSpacing.template.json".
// Packaged resources are the names under "Resources/". Each asset is loaded once; everyone who
// names it gets the same object. Templates are stored inactive, out of every scene's reach, and
// only their copies come alive.
class AssetDatabase {
public:
    static constexpr std::string_view kDataAssetSuffix = ".asset.json";
    static constexpr std::string_view kTemplateSuffix = ".template.json";

    explicit AssetDatabase(std::filesystem::path root);
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    // The database of the running game (installed by whoever created it).
    static AssetDatabase& current();
    static AssetDatabase* currentOrNull();
    static AssetDatabase* install(AssetDatabase* database);

    const std::filesystem::path& root() const { return root_; }

    // The asset of that name, loading it on first use: a data asset, or the root object of a
    // template. None when no file has that name; a malformed file throws
    // datafile::DataFileError and leaves nothing behind.
    object::Object* load(std::string_view name);
    core::DataAsset* loadDataAsset(std::string_view name);
    core::SceneObject* loadTemplate(std::string_view name);
    bool exists(std::string_view name) const;

    // Registers an asset made in code under a name, as if loaded from a file.
    void add(std::string name, object::Object& asset);

    // Reads `text` as the file `name` + `suffix` (kDataAssetSuffix or kTemplateSuffix) would
    // be read, and keeps the asset under `name`: tools and fuzzing feed whole files this way.
    object::Object* loadText(std::string_view name, std::string_view suffix, std::string_view text);

    std::filesystem::path pathOf(std::string_view name, std::string_view suffix) const;

    // The never-active holder under which templates are stored.
    core::SceneObject& templateHolder();

private:
    object::Object* cached(std::string_view name) const;
    core::DataAsset* readDataAsset(const std::string& name, const std::string& fileName,
                                   const nlohmann::json& document);
    core::SceneObject* readTemplate(const std::string& name, const std::string& fileName,
                                    const nlohmann::json& document);

    std::filesystem::path root_;
    std::unordered_map<std::string, object::ObjectId> cache_;
    std::unique_ptr<core::Scene> templateScene_;
    std::vector<std::string> templatesBeingRead_; // outermost first
    object::ObjectId holder_;
};

} // namespace engine::assets
