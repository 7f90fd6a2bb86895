#pragma once

#include "engine/core/LayerNames.h"

#include <filesystem>

namespace engine::assets {

// The project's layer names: {"layers": ["Default", "", "", "", "", "UI"]}, the name of layer n
// at position n (at most 32, "" for an unnamed layer, no name twice).
class LayerNamesFile {
public:
    static constexpr const char* kFileName = "Layers.json";

    // The table the file describes. Throws datafile::DataFileError (file, JSON path, reason) when
    // the file can't be read or anything in it is wrong.
    static core::LayerNames read(const std::filesystem::path& file);
};

} // namespace engine::assets
