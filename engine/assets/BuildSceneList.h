#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::assets {

// The build's scene list, `BuildScenes.json`: {"scenes": ["scenes/Main.scene.json", ...]}, the
// paths below the asset folder in build order. Anything else (a text where the list belongs,
// a path that is not a non-empty text, another key) is a datafile::DataFileError naming the
// file and the JSON path.
class BuildSceneList {
public:
    static constexpr std::string_view kFileName = "BuildScenes.json";

    static std::vector<std::string> read(const std::filesystem::path& file);
    // `source` stands in for the file name in errors.
    static std::vector<std::string> parse(std::string_view text, std::string_view source);
};

} // namespace engine::assets
