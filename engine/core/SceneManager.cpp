/*
 * Queues scene loads and unloads and carries them out in update(), not at the call that asks for
 * them. A load is first looked up in the build's scene list; update() then takes it through the
 * loader's prepare and build, with a World construction batch open around the build. A replacing
 * load removes the other scenes before the new objects wake up. Scenes empty through the World's
 * destruction queue, so the steps of their objects run while the scene still exists. The
 * kept-across-loads scene is held outside scenes_, which keeps it out of lookups, counts and
 * unloads.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <filesystem>

namespace engine::core {

// The kept scene takes handle 0 while nextHandle_ starts at 1, so an unload request for it finds
// nothing in scenes_ and ends as failed.
SceneManager::SceneManager(World& world)
    : world_(world), persistent_(std::make_unique<Scene>(0, "KeptAcrossLoads", "", -1)) {
    persistent_->loaded_ = true;
}

SceneManager::~SceneManager() = default;

void SceneManager::setBuildScenes(std::vector<std::string> paths) {
    buildScenes_ = std::move(paths);
}

std::string SceneManager::scenePathByBuildIndex(int index) const {
    if (index < 0 || index >= sceneCountInBuild()) {
        return {};
    }
    return buildScenes_[static_cast<std::size_t>(index)];
}

// Cuts at the first dot of the file name, not the last: "Levels/Boss.scene.json" gives "Boss". A
// name without a dot is returned whole.
std::string SceneManager::sceneNameFromPath(std::string_view path) {
    std::string name = std::filesystem::path(path).filename().string();
    return name.substr(0, name.find('.'));
}

// Accepts a full path or a bare scene name. The list is walked once and both are tested per entry,
// so when two folders hold a scene of the same name, the earlier entry wins; pass the path to
// reach the later one.
std::optional<std::pair<std::string, int>>
SceneManager::resolve(std::string_view nameOrPath) const {
    for (int i = 0; i < sceneCountInBuild(); ++i) {
        const std::string& path = buildScenes_[static_cast<std::size_t>(i)];
        if (path == nameOrPath || sceneNameFromPath(path) == nameOrPath) {
            return std::pair(path, i);
        }
    }
    return std::nullopt;
}

Scene& SceneManager::addScene(std::string name, std::string path, int buildIndex) {
    scenes_.push_back(
        std::make_unique<Scene>(nextHandle_++, std::move(name), std::move(path), buildIndex));
    return *scenes_.back();
}

Scene& SceneManager::createScene(std::string name) {
    Scene& scene = addScene(std::move(name), "", -1);
    scene.loaded_ = true;
    // Without an active scene the new one takes the role, which gives objects created without a
    // scene or parent a home.
    if (active_ == nullptr) {
        active_ = &scene;
    }
    return scene;
}

void SceneManager::loadScene(std::string_view nameOrPath, LoadMode mode) {
    auto found = resolve(nameOrPath);
    if (!found) {
        log::Log::error("Scene '" + std::string(nameOrPath) +
                        "' couldn't be loaded because it is not in the build's scene list");
        return;
    }
    // The true marks the load synchronous: one update() call both prepares and builds it.
    pending_.emplace_back(queueLoad(found->first, found->second, mode), true);
}

void SceneManager::loadScene(int buildIndex, LoadMode mode) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuild()) {
        log::Log::error("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded: the build has " +
                        std::to_string(sceneCountInBuild()) + " scenes");
        return;
    }
    pending_.emplace_back(queueLoad(scenePathByBuildIndex(buildIndex), buildIndex, mode), true);
}

std::shared_ptr<SceneOperation> SceneManager::loadSceneAsync(std::string_view nameOrPath,
                                                             LoadMode mode) {
    auto found = resolve(nameOrPath);
    if (!found) {
        log::Log::error("Scene '" + std::string(nameOrPath) +
                        "' couldn't be loaded because it is not in the build's scene list");
        // Callers get a finished, failed operation instead of null. It is completed before they
        // can set its callback, so they have to check isDone() or failed() on the result.
        auto failed = std::make_shared<SceneOperation>();
        complete(*failed, true);
        return failed;
    }
    auto op = queueLoad(found->first, found->second, mode);
    pending_.emplace_back(op, false);
    return op;
}

std::shared_ptr<SceneOperation> SceneManager::loadSceneAsync(int buildIndex, LoadMode mode) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuild()) {
        log::Log::error("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded");
        auto failed = std::make_shared<SceneOperation>();
        complete(*failed, true);
        return failed;
    }
    auto op = queueLoad(scenePathByBuildIndex(buildIndex), buildIndex, mode);
    pending_.emplace_back(op, false);
    return op;
}

// Remembers the handle, not the scene: a replacing load that runs first may free the scene, and
// the lookup by handle then fails the operation cleanly instead of using a dead reference.
std::shared_ptr<SceneOperation> SceneManager::unloadSceneAsync(Scene& scene) {
    auto op = std::make_shared<SceneOperation>();
    op->kind_ = SceneOperation::Kind::Unload;
    op->unloadHandle_ = scene.handle();
    pending_.emplace_back(op, false);
    return op;
}

std::shared_ptr<SceneOperation> SceneManager::queueLoad(std::string path, int buildIndex,
                                                        LoadMode mode) {
    auto op = std::make_shared<SceneOperation>();
    op->path_ = std::move(path);
    op->buildIndex_ = buildIndex;
    op->mode_ = mode;
    return op;
}

void SceneManager::update() {
    if (pending_.empty()) {
        return;
    }
    // Operations queued while these run wait for the next frame.
    auto current = std::move(pending_);
    pending_.clear();
    for (auto& [op, synchronous] : current) {
        // An asynchronous load needs two passes: the first ends at progress 0.5 with the content
        // prepared and goes back in the list, the second builds it and ends at 1. Synchronous
        // loads and unloads finish in one pass, whether they succeed or fail.
        advance(*op, synchronous);
        if (!op->isDone()) {
            pending_.emplace_back(op, synchronous);
        }
    }
}

void SceneManager::advance(SceneOperation& op, bool synchronous) {
    if (op.kind_ == SceneOperation::Kind::Unload) {
        if (Scene* scene = sceneByHandle(op.unloadHandle_)) {
            unloadNow(*scene);
            complete(op, false);
        } else {
            complete(op, true);
        }
        return;
    }
    if (op.stage_ == SceneOperation::Stage::Waiting) {
        if (loader_ == nullptr) {
            log::Log::error("Scene '" + op.path_ + "' couldn't be loaded: no scene loader is set");
            complete(op, true);
            return;
        }
        try {
            op.prepared_ = loader_->prepare(op.path_);
        } catch (const std::exception& error) {
            log::Log::error(std::string("Scene couldn't be loaded: ") + error.what());
            complete(op, true);
            return;
        }
        op.stage_ = SceneOperation::Stage::Prepared;
        op.progress_ = 0.5f;
        // An asynchronous load stops here until the next update(); a synchronous one falls through
        // and is built at once.
        if (!synchronous) {
            return;
        }
    }
    finishLoad(op);
}

void SceneManager::finishLoad(SceneOperation& op) {
    // Built first and woken up last: a scene that fails to build leaves the open ones as they
    // were, and the scenes it replaces are gone before its creation steps run.
    Scene& scene = addScene(sceneNameFromPath(op.path_), op.path_, op.buildIndex_);
    // While the batch is open, created objects are collected and not activated, so none of their
    // steps run on a half-built scene.
    world_.beginConstruction();
    try {
        loader_->build(*op.prepared_, scene);
    } catch (const std::exception& error) {
        world_.abandonConstruction();
        log::Log::error(std::string("Scene couldn't be loaded: ") + error.what());
        // The scene was listed before the build, so a failed one has to be taken out again. Its
        // objects are released first, by abandonConstruction().
        std::erase_if(scenes_, [&](const auto& s) { return s.get() == &scene; });
        complete(op, true);
        return;
    }
    if (op.mode_ == LoadMode::Replace) {
        // The new scene's batch is set aside during the unload. Otherwise objects created by the
        // old scenes' disable and destruction steps would join it and stay asleep until it ends.
        world_.runOutsideConstruction([&] { unloadAllBut(scene); });
    }
    world_.endConstruction();
    scene.loaded_ = true;
    if (active_ == nullptr || op.mode_ == LoadMode::Replace) {
        active_ = &scene;
    }
    op.scene_ = &scene;
    // Runs after the creation and enable steps of the new objects, and before the operation
    // reports that it is done.
    if (sceneLoaded) {
        sceneLoaded(scene, op.mode_);
    }
    complete(op, false);
}

void SceneManager::unloadAllBut(Scene& kept) {
    // Everything not kept across loads goes, with its disable and destruction steps; what
    // those steps create lands in the scene that stays.
    std::vector<std::unique_ptr<Scene>> old;
    // The old scenes move into a local list first. Lookups no longer find them while their steps
    // run, yet they stay alive until the end of this method, because their objects still point to
    // them.
    for (auto& scene : scenes_) {
        if (scene.get() != &kept) {
            old.push_back(std::move(scene));
        }
    }
    std::erase(scenes_, nullptr);
    // Set before any step runs, since objects created without a scene or parent go to the active
    // one.
    active_ = &kept;
    for (auto& scene : old) {
        unloadContents(*scene);
        if (sceneUnloaded) {
            sceneUnloaded(*scene);
        }
    }
}

void SceneManager::unloadContents(Scene& scene) {
    // destroy() just queues the roots, and completeDestruction() then runs the steps and frees the
    // objects. That call empties the whole queue, so destructions requested elsewhere before this
    // point happen here too.
    for (SceneObject* root : scene.rootObjects()) {
        world_.destroy(*root);
    }
    world_.completeDestruction();
    scene.loaded_ = false;
}

// The callback runs while the scene is empty but still listed, and still active if it was before.
// Afterwards the scene is freed and, if it was the active one, the oldest remaining scene takes
// over; with none left, active_ stays null.
void SceneManager::unloadNow(Scene& scene) {
    unloadContents(scene);
    if (sceneUnloaded) {
        sceneUnloaded(scene);
    }
    if (active_ == &scene) {
        active_ = nullptr;
    }
    std::erase_if(scenes_, [&](const auto& s) { return s.get() == &scene; });
    if (active_ == nullptr && !scenes_.empty()) {
        active_ = scenes_.front().get();
    }
}

// The result is stored and the prepared content freed before the callback runs, so the callback
// sees the final state. A failed operation also reports progress 1; failed() tells the two apart.
void SceneManager::complete(SceneOperation& op, bool failed) {
    op.failed_ = failed;
    op.done_ = true;
    op.progress_ = 1.0f;
    op.prepared_.reset();
    if (op.completed) {
        op.completed(op);
    }
}

// Refuses a scene that is still being built, and the kept-across-loads scene, which would
// otherwise collect newly created objects and carry them through replacing loads. On refusal the
// active scene stays as it was.
bool SceneManager::setActiveScene(Scene& scene) {
    if (!scene.isLoaded() || &scene == persistent_.get()) {
        return false;
    }
    active_ = &scene;
    return true;
}

// The same scene can be open twice through additive loads; the one loaded first is returned. A
// scene still being built is found as well.
Scene* SceneManager::sceneByName(std::string_view name) const {
    for (const auto& scene : scenes_) {
        if (scene->name() == name) {
            return scene.get();
        }
    }
    return nullptr;
}

Scene* SceneManager::sceneByPath(std::string_view path) const {
    for (const auto& scene : scenes_) {
        if (scene->path() == path) {
            return scene.get();
        }
    }
    return nullptr;
}

Scene* SceneManager::sceneByBuildIndex(int index) const {
    for (const auto& scene : scenes_) {
        if (scene->buildIndex() == index) {
            return scene.get();
        }
    }
    return nullptr;
}

Scene* SceneManager::sceneByHandle(int handle) const {
    for (const auto& scene : scenes_) {
        if (scene->handle() == handle) {
            return scene.get();
        }
    }
    return nullptr;
}

} // namespace engine::core
