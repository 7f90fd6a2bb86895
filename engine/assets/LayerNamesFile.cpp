/*
 * Turns a layer names file into a name table, checking the document's shape before any entry and
 * throwing with the JSON path at the first problem, so a caller gets a complete table or none.
 */
#include "engine/assets/LayerNamesFile.h"

#include "engine/datafile/DataFileError.h"
#include "engine/datafile/JsonFile.h"
#include "engine/datafile/UnknownKey.h"

#include <array>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine::assets {

core::LayerNames LayerNamesFile::read(const std::filesystem::path& file) {
    using datafile::DataFileError;
    const nlohmann::json document = datafile::JsonFile::read(file);
    const std::string fileName = file.string();
    if (!document.is_object() || !document.contains("layers")) {
        throw DataFileError(fileName, "$", "expected {\"layers\": [<layer name>, ...]}");
    }
    static constexpr std::array<std::string_view, 1> kKeys{"layers"};
    datafile::UnknownKey::refuse(document, kKeys, "top-level key", fileName, "$");
    const nlohmann::json& layers = document["layers"];
    // Checking the size before the loop keeps every layer index below kCount.
    if (!layers.is_array() || layers.size() > core::LayerNames::kCount) {
        throw DataFileError(
            fileName, "$.layers",
            fmt::format("expected a list of at most {} layer names", core::LayerNames::kCount));
    }
    core::LayerNames table;
    // Layer 0 is cleared first so that a name a fresh table holds there can't clash with an entry
    // of the file.
    table.setName(0, "");
    for (std::size_t layer = 0; layer < layers.size(); ++layer) {
        const std::string path = fmt::format("$.layers[{}]", layer);
        if (!layers[layer].is_string()) {
            throw DataFileError(fileName, path, "expected a text (\"\" for an unnamed layer)");
        }
        std::string name = layers[layer].get<std::string>();
        // The table holds the entries read so far, so the later of two equal names is reported:
        // ["A", "B", "A"] fails at $.layers[2] because "A" already names layer 0.
        if (const int owner = table.indexOf(name); owner >= 0) {
            throw DataFileError(fileName, path,
                                fmt::format("\"{}\" already names layer {}", name, owner));
        }
        table.setName(static_cast<int>(layer), std::move(name));
    }
    return table;
}

} // namespace engine::assets
