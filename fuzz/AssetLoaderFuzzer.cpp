// Scene, template and data asset files: a bad file is refused with DataFileError (a scene load
// fails with an error line) and leaves nothing behind. Each input is read as all three kinds,
// in a folder that also holds the game's real assets, so that references to them resolve.
#include "CorvaneTools/ToolkitTypes.h"
#include "FuzzFolder.h"
#include "_Game/Scripts/GameTypes.h"
#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/datafile/DataFileError.h"
#include "engine/log/LogCapture.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockSource.h"
#include "publisher-kit/PublisherKitTypes.h"
#include "services/ServiceTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string_view>

namespace {

using climb_fuzz::FuzzFolder;

// The input's asset name: an input may name itself, which the loaders must refuse.
constexpr std::string_view kName = "FuzzInput";

struct Harness {
    Harness()
        : folder("climb-fuzz-assets"), engine(*new engine::runtime::Engine(
                                           std::make_unique<engine::time::FixedStepClock>(0.1))) {
        engine::registerEngineTypes();
        services::registerServiceTypes();
        CorvaneTools::registerToolkitTypes();
        Corvane::registerPublisherKitTypes();
        registerGameTypes();
        const std::filesystem::path assets = std::filesystem::path(CLIMB_SOURCE_DIR) / "assets";
        for (const auto& entry : std::filesystem::directory_iterator(assets)) {
            if (entry.path().filename() != "BuildScenes.json") {
                std::filesystem::create_directory_symlink(entry.path(),
                                                          folder.path() / entry.path().filename());
            }
        }
        folder.write("BuildScenes.json",
                     R"({"scenes": ["FuzzInput.scene.json", "Empty.scene.json"]})");
        folder.write("Empty.scene.json", R"({"objects": []})");
    }

    FuzzFolder folder;
    // Never destroyed: its teardown unsubscribes from device services that are statics
    // themselves, gone by the time this harness would go at exit.
    engine::runtime::Engine& engine;
};

// Only DataFileError may come out of a refused file.
template <class Load>
void expectRefusalOnly(Load load) {
    try {
        load();
    } catch (const engine::datafile::DataFileError&) {
    } catch (const std::exception& error) {
        std::fprintf(stderr, "loader failed with a stray exception: %s\n", error.what());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness harness;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::log::ScopedLogCapture quiet;
    const FuzzFolder& folder = harness.folder;
    folder.write("FuzzInput.asset.json", text);
    folder.write("FuzzInput.template.json", text);
    folder.write("FuzzInput.scene.json", text);

    engine::assets::AssetDatabase& database = harness.engine.useAssets(folder.path());
    expectRefusalOnly([&] { database.loadDataAsset(kName); });
    expectRefusalOnly([&] { database.loadTemplate(kName); });

    // The scene manager turns a refused scene into an error line; the next load replaces
    // whatever was built.
    engine::core::SceneManager& scenes = harness.engine.world().scenes();
    scenes.loadScene(kName);
    scenes.update();
    scenes.loadScene("Empty");
    scenes.update();
    return 0;
}
