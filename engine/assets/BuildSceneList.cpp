/*
 * Turns a document of the form {"scenes": [...]} into a list of paths in file order and refuses
 * other shapes with an error that names the place. Reading a file and parsing a text differ just
 * in where the document comes from; both end in the same checks.
 */
#include "engine/assets/BuildSceneList.h"

#include "engine/datafile/DataFileError.h"
#include "engine/datafile/JsonFile.h"
#include "engine/datafile/UnknownKey.h"

#include <array>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine::assets {

namespace {

std::vector<std::string> scenesOf(const nlohmann::json& document, const std::string& file) {
    using datafile::DataFileError;
    if (!document.is_object()) {
        throw DataFileError(file, "$",
                            "expected {\"scenes\": [\"scenes/<name>.scene.json\", ...]}");
    }
    static constexpr std::array<std::string_view, 1> kKeys{"scenes"};
    // Done before the lookup, so a misspelled "scene" is reported as an unknown key and not as a
    // missing "scenes".
    datafile::UnknownKey::refuse(document, kKeys, "top-level key", file, "$");
    const auto scenes = document.find("scenes");
    if (scenes == document.end()) {
        throw DataFileError(file, "$", "missing \"scenes\"");
    }
    if (!scenes->is_array()) {
        throw DataFileError(file, "$.scenes", "expected a list of scene paths");
    }
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const nlohmann::json& path = (*scenes)[i];
        // A bad third entry is reported at $.scenes[2]. An empty list passes, and neither
        // duplicates nor the existence of the files are checked.
        if (!path.is_string() || path.get_ref<const std::string&>().empty()) {
            throw DataFileError(file, fmt::format("$.scenes[{}]", i),
                                "expected the path of a scene file below the asset folder");
        }
        paths.push_back(path.get<std::string>());
    }
    return paths;
}

} // namespace

std::vector<std::string> BuildSceneList::read(const std::filesystem::path& file) {
    return scenesOf(datafile::JsonFile::read(file), file.string());
}

std::vector<std::string> BuildSceneList::parse(std::string_view text, std::string_view source) {
    return scenesOf(datafile::JsonFile::parse(text, source), std::string(source));
}

} // namespace engine::assets
