/*
 * Owns the subsystems of one running game and steps them in a fixed order each frame. The
 * constructor installs their state for the modules' static calls and keeps the pointers it
 * replaced; the destructor puts those back, so engines can nest if the inner one is destroyed
 * first. runFrame() advances the clock before anything else, because the later stages take their
 * times from it.
 */
#include "engine/runtime/Engine.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/BuildSceneList.h"
#include "engine/assets/LayerNamesFile.h"
#include "engine/assets/SceneFileLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/device/DeviceWarnings.h"
#include "engine/device/ScreenCapture.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"

#include <stdexcept>

namespace engine::runtime {

// Without a clock, each frame lasts 1/60 s. Members initialise in header order, so input_ and
// layerNames_ exist before their addresses are installed.
Engine::Engine(std::unique_ptr<time::ClockSource> clock)
    : clock_(clock ? std::move(clock) : std::make_unique<time::FixedStepClock>(1.0 / 60.0)),
      previousInput_(input::Input::install(&input_)),
      previousLayerNames_(core::LayerNames::install(&layerNames_)), previous_(current_) {
    current_ = this;
    previousRoutines_ = routine::RoutineScheduler::install(&routines_);
    routines_.setErrorHandler([](std::string_view message) { log::Log::error(message); });
    tweens_.setLivenessProbe(&tween::Tweens::isTargetLive);
    tweens_.setErrorHandler([](std::string_view message) { log::Log::error(message); });
    tweens_.setWarningHandler([](std::string_view message) { log::Log::warning(message); });
    previousTweens_ = tween::Tweens::install(&tweens_);
    device::DeviceWarnings::setHandler(
        [](std::string_view message) { log::Log::warning(message); });
    world_ = std::make_unique<core::World>();
}

Engine::~Engine() {
    // Tween callbacks may touch scene objects: end the tweens while those still exist.
    // Components stop their routines while the world tears down, so the scheduler must outlive
    // the world.
    tweens_.killAll();
    // Scene objects go before the assets they refer to.
    world_->tearDown();
    if (assets_) {
        assets::AssetDatabase::install(previousAssets_);
        // The world is given the loader as a plain pointer and the loader is built on the
        // database, so they are detached and freed in that order.
        world_->scenes().setLoader(nullptr);
        sceneLoader_.reset();
        assets_.reset();
    }
    world_.reset();
    routines_.stopAll();
    routine::RoutineScheduler::install(previousRoutines_);
    tweens_.killAll();
    tween::Tweens::install(previousTweens_);
    input::Input::install(previousInput_);
    core::LayerNames::install(previousLayerNames_);
    current_ = previous_;
}

Engine& Engine::current() {
    if (current_ == nullptr) {
        throw std::logic_error("no Engine is running");
    }
    return *current_;
}

routine::FrameTimes Engine::frameTimes() const {
    return {time::Time::time(), time::Time::unscaledTime(), time::Time::frameCount()};
}

void Engine::runFrame() {
    time_.beginFrame(clock_->now());
    routines_.beginFrame(frameTimes());
    world_->scenes().update();
    sampleInput();
    world_->runStartPass();
    // The count is taken once per frame. With 1/60 s frames and a 0.02 s step, the first frame
    // owes none and the next five owe one each, because the remainder carries over.
    for (int steps = time_.takePhysicsSteps(); steps > 0; --steps) {
        time_.setInPhysicsStep(true);
        world_->runPhysicsStep();
        if (world_->stepPhysics) {
            world_->stepPhysics(time::Time::fixedDeltaTime());
        }
        time_.setInPhysicsStep(false);
    }
    if (world_->physicsStepsDone) {
        world_->physicsStepsDone();
    }
    world_->runStartPass();
    world_->runUpdate();
    routines_.tick(frameTimes());
    tweens_.update(time::Time::deltaTime(), time::Time::unscaledDeltaTime());
    world_->runLateUpdate();
    routines_.endOfFrame();
    world_->runEndOfFrameWork();
    device::ScreenCapture::serveRequests();
    world_->completeDestruction();
}

assets::AssetDatabase& Engine::useAssets(const std::filesystem::path& root) {
    // Read first: a refused file changes nothing.
    const std::filesystem::path layerFile = root / assets::LayerNamesFile::kFileName;
    core::LayerNames layers = std::filesystem::exists(layerFile)
                                  ? assets::LayerNamesFile::read(layerFile)
                                  : core::LayerNames();
    // Uninstalling the old database first makes the install below return the outer one again, not
    // the database about to be destroyed.
    if (assets_) {
        assets::AssetDatabase::install(previousAssets_);
    }
    assets_ = std::make_unique<assets::AssetDatabase>(root);
    sceneLoader_ = std::make_unique<assets::SceneFileLoader>(*assets_);
    world_->scenes().setLoader(sceneLoader_.get());
    previousAssets_ = assets::AssetDatabase::install(assets_.get());
    const std::filesystem::path buildList = root / assets::BuildSceneList::kFileName;
    if (std::filesystem::exists(buildList)) {
        world_->scenes().setBuildScenes(assets::BuildSceneList::read(buildList));
    }
    // Assigned in place, so the installed address stays valid. Without a layer file the names
    // return to their defaults.
    layerNames_ = std::move(layers);
    return *assets_;
}

void Engine::playInputScript(const std::filesystem::path& file) {
    auto script = std::make_unique<input::ScriptedInput>(simulatedInput_);
    // Loaded before it replaces script_, so a file that throws leaves the running script in place.
    script->loadFile(file);
    script_ = std::move(script);
}

// The source is not owned and must outlive the last frame run.
void Engine::addInputSource(input::InputSource& source) {
    source.connect(&input_);
    inputSources_.push_back(&source);
}

void Engine::sampleInput() {
    // Events must arrive before beginFrame() for this frame to sample them. The frame count has
    // already advanced, so scripts see 1 on the first frame.
    if (script_) {
        script_->feed(static_cast<std::int64_t>(time::Time::frameCount()));
    }
    for (input::InputSource* source : inputSources_) {
        source->poll();
    }
    input_.beginFrame(time::Time::unscaledDeltaTime());
}

void Engine::runFrames(int count) {
    for (int i = 0; i < count; ++i) {
        runFrame();
    }
}

} // namespace engine::runtime
