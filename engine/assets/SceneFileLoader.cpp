/*
 * Loads a scene in two steps: prepare() reads and parses the file without touching any scene, and
 * build() later creates the objects from that parsed document.
 */
#include "engine/assets/SceneFileLoader.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/HierarchyReader.h"
#include "engine/datafile/JsonFile.h"

#include <nlohmann/json.hpp>

namespace engine::assets {

namespace {

// Carries the file name along with the document because the reader needs it for its errors.
struct ParsedScene final : core::PreparedScene {
    std::string file;
    nlohmann::json document;
};

} // namespace

std::unique_ptr<core::PreparedScene> SceneFileLoader::prepare(const std::string& path) {
    auto parsed = std::make_unique<ParsedScene>();
    std::filesystem::path file = database_.root() / path;
    parsed->file = file.string();
    parsed->document = datafile::JsonFile::read(file);
    return parsed;
}

void SceneFileLoader::build(core::PreparedScene& prepared, core::Scene& scene) {
    // The unchecked cast requires an object made by prepare().
    auto& parsed = static_cast<ParsedScene&>(prepared);
    HierarchyReader reader(database_, parsed.file);
    reader.build(parsed.document, "objects", &scene, nullptr);
}

} // namespace engine::assets
