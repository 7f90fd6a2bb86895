#pragma once

#include "engine/core/LayerNames.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SimulatedInput.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/ClockSource.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace engine::assets {
class AssetDatabase;
class SceneFileLoader;
} // namespace engine::assets

namespace engine::runtime {

// The running game: its world, clocks and schedulers, and the frame loop that drives them.
// One engine runs at a time; game code reaches it through the static calls of each module.
//
// One frame: pending scene loads -> input sampling -> start pass -> physics steps (each
// followed by the physics world's step and its callbacks) -> start pass -> per-frame step ->
// routine pass -> tweens -> late step -> end-of-frame pass (routines waiting for it, registered
// end-of-frame work, deferred destruction).
class Engine {
public:
    explicit Engine(std::unique_ptr<time::ClockSource> clock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull() { return current_; }

    core::World& world() { return *world_; }
    time::Time& time() { return time_; }
    routine::RoutineScheduler& routines() { return routines_; }
    tween::TweenManager& tweens() { return tweens_; }
    input::InputState& input() { return input_; }
    // Drives input in tests and scripted runs; connected to this engine's input state.
    input::SimulatedInput& simulatedInput() { return simulatedInput_; }
    // Plays a scripted input file: its events reach the simulated input at their frames.
    void playInputScript(const std::filesystem::path& file);
    // Sources polled at the start of every frame, before input is sampled (a window backend).
    void addInputSource(input::InputSource& source);

    // Reads scenes, templates and data assets from `root` from now on; the scene list of the
    // build comes from `root`/BuildScenes.json ({"scenes": ["scenes/Demo.scene.json", ...]})
    // and the layer names from `root`/Layers.json when those files exist (assets::BuildSceneList
    // and assets::LayerNamesFile; a malformed file throws datafile::DataFileError).
    assets::AssetDatabase& useAssets(const std::filesystem::path& root);
    assets::AssetDatabase* assets() const { return assets_.get(); }
    // This engine's layer names (installed as LayerNames::current() while it runs).
    core::LayerNames& layerNames() { return layerNames_; }

    // Fixed step of 1/60 s unless told otherwise.
    void setClock(std::unique_ptr<time::ClockSource> clock) { clock_ = std::move(clock); }

    void runFrame();
    void runFrames(int count);

private:
    routine::FrameTimes frameTimes() const;
    void sampleInput();

    time::Time time_;
    std::unique_ptr<time::ClockSource> clock_;
    routine::RoutineScheduler routines_;
    routine::RoutineScheduler* previousRoutines_ = nullptr;
    tween::TweenManager tweens_;
    tween::TweenManager* previousTweens_ = nullptr;
    input::InputState input_;
    input::InputState* previousInput_ = nullptr;
    input::SimulatedInput simulatedInput_{input_};
    std::unique_ptr<input::ScriptedInput> script_;
    std::vector<input::InputSource*> inputSources_;
    core::LayerNames layerNames_;
    const core::LayerNames* previousLayerNames_ = nullptr;
    std::unique_ptr<core::World> world_;
    std::unique_ptr<assets::AssetDatabase> assets_;
    std::unique_ptr<assets::SceneFileLoader> sceneLoader_;
    assets::AssetDatabase* previousAssets_ = nullptr;
    Engine* previous_ = nullptr;
    static inline Engine* current_ = nullptr;
};

} // namespace engine::runtime
