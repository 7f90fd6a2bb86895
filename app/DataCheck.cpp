#include "DataCheck.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneFileLoader.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <exception>
#include <fmt/core.h>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::assets::AssetDatabase;

bool endsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Scene objects built and removed again without a lifecycle step.
void buildAndDiscard(AssetDatabase& assets, const std::string& relative) {
    engine::assets::SceneFileLoader loader(assets);
    engine::core::Scene scene(-1, "DataCheck", relative, -1);
    auto prepared = loader.prepare(relative);
    engine::core::World& world = engine::core::World::current();
    world.beginConstruction();
    try {
        loader.build(*prepared, scene);
    } catch (...) {
        world.abandonConstruction();
        throw;
    }
    world.abandonConstruction();
}

} // namespace

int DataCheck::run(engine::runtime::Engine& engine, const std::filesystem::path& assetsDir) {
    int checked = 0;
    int refused = 0;
    const auto check = [&](const std::string& what, const std::function<void()>& load) {
        ++checked;
        try {
            load();
        } catch (const std::exception& error) {
            ++refused;
            fmt::print("refused {}: {}\n", what, error.what());
        }
    };
    AssetDatabase* assets = nullptr;
    check("BuildScenes.json", [&] { assets = &engine.useAssets(assetsDir); });
    if (assets == nullptr) {
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assetsDir)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        const std::string relative = file.lexically_relative(assetsDir).generic_string();
        const auto nameOf = [&](std::string_view suffix) {
            return relative.substr(0, relative.size() - suffix.size());
        };
        if (endsWith(relative, AssetDatabase::kDataAssetSuffix)) {
            check(relative,
                  [&] { assets->loadDataAsset(nameOf(AssetDatabase::kDataAssetSuffix)); });
        }
        if (endsWith(relative, AssetDatabase::kTemplateSuffix)) {
            check(relative, [&] { assets->loadTemplate(nameOf(AssetDatabase::kTemplateSuffix)); });
        }
        if (endsWith(relative, ".scene.json")) {
            check(relative, [&] { buildAndDiscard(*assets, relative); });
        }
        if (endsWith(relative, ".input.json")) {
            check(relative,
                  [&] { engine::input::ScriptedInput(engine.simulatedInput()).loadFile(file); });
        }
    }
    if (refused > 0) {
        fmt::print("{} of {} data files refused\n", refused, checked);
        return 2;
    }
    fmt::print("all {} data files load\n", checked);
    return 0;
}
