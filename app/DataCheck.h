#pragma once

#include <filesystem>

namespace engine::runtime {
class Engine;
}

// `climb --check-data`: reads every data file under the asset folder the way the game would
// (the build's scene list, every scene, template and data asset, every scripted input file
// "*.input.json") and prints each one that is refused, with its path and reason. Scenes are
// built and then thrown away before any of their components wakes up. 0 when every file
// loads, 2 otherwise.
class DataCheck {
public:
    static int run(engine::runtime::Engine& engine, const std::filesystem::path& assetsDir);
};
