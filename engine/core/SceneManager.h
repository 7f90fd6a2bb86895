#pragma once

#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::core {

class World;

enum class LoadMode { Replace, Additive };

// Scene content read ahead of building it (a parsed file).
class PreparedScene {
public:
    virtual ~PreparedScene() = default;
};

// Turns a scene path into objects. The assets module provides the file-based one. A failing
// build throws and leaves nothing of the scene behind.
class SceneLoader {
public:
    virtual ~SceneLoader() = default;
    virtual std::unique_ptr<PreparedScene> prepare(const std::string& path) = 0;
    virtual void build(PreparedScene& prepared, Scene& scene) = 0;
};

// A scene load or unload that spans frames. Done once the scene is fully loaded (or removed,
// or the request failed); progress climbs from 0 to 1 on the way.
class SceneOperation {
public:
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    float progress() const { return progress_; }
    Scene* scene() const { return scene_; }
    // Called once when the operation is done.
    std::function<void(SceneOperation&)> completed;

private:
    friend class SceneManager;
    enum class Kind { Load, Unload };
    enum class Stage { Waiting, Prepared, Finished };

    Kind kind_ = Kind::Load;
    Stage stage_ = Stage::Waiting;
    LoadMode mode_ = LoadMode::Replace;
    std::string path_;
    int buildIndex_ = -1;
    int unloadHandle_ = -1;
    std::unique_ptr<PreparedScene> prepared_;
    Scene* scene_ = nullptr;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
};

// The build's scene list and the loaded scenes. Loads requested during a frame are carried out
// from the start of the next frame: a synchronous load completes there, an asynchronous one
// reads the file in one frame and builds the scene in the next.
class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    // The build's scene list: paths of scene files; a scene's name is its file name without
    // folders and extensions.
    void setBuildScenes(std::vector<std::string> paths);
    int sceneCountInBuild() const { return static_cast<int>(buildScenes_.size()); }
    std::string scenePathByBuildIndex(int index) const;
    static std::string sceneNameFromPath(std::string_view path);

    void setLoader(SceneLoader* loader) { loader_ = loader; }

    // Creates an empty loaded scene at run time.
    Scene& createScene(std::string name);

    void loadScene(std::string_view nameOrPath, LoadMode mode = LoadMode::Replace);
    void loadScene(int buildIndex, LoadMode mode = LoadMode::Replace);
    std::shared_ptr<SceneOperation> loadSceneAsync(std::string_view nameOrPath,
                                                   LoadMode mode = LoadMode::Replace);
    std::shared_ptr<SceneOperation> loadSceneAsync(int buildIndex,
                                                   LoadMode mode = LoadMode::Replace);
    std::shared_ptr<SceneOperation> unloadSceneAsync(Scene& scene);

    Scene* activeScene() const { return active_; }
    bool setActiveScene(Scene& scene);
    // Loaded scenes in load order (not counting the kept-across-loads scene).
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    Scene& sceneAt(int index) const { return *scenes_.at(static_cast<std::size_t>(index)); }
    Scene* sceneByName(std::string_view name) const;
    Scene* sceneByPath(std::string_view path) const;
    Scene* sceneByBuildIndex(int index) const;
    Scene* sceneByHandle(int handle) const;
    // Holds objects kept across loads.
    Scene& persistentScene() const { return *persistent_; }

    // Advances pending loads and unloads; the frame loop calls it at the start of each frame.
    void update();

    std::function<void(Scene&, LoadMode)> sceneLoaded;
    std::function<void(Scene&)> sceneUnloaded;

private:
    std::optional<std::pair<std::string, int>> resolve(std::string_view nameOrPath) const;
    std::shared_ptr<SceneOperation> queueLoad(std::string path, int buildIndex, LoadMode mode);
    void advance(SceneOperation& op, bool synchronous);
    void finishLoad(SceneOperation& op);
    void unloadNow(Scene& scene);
    void unloadAllBut(Scene& kept);
    void unloadContents(Scene& scene);
    void complete(SceneOperation& op, bool failed);
    Scene& addScene(std::string name, std::string path, int buildIndex);

    World& world_;
    SceneLoader* loader_ = nullptr;
    std::vector<std::string> buildScenes_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    int nextHandle_ = 1;
    std::vector<std::pair<std::shared_ptr<SceneOperation>, bool>> pending_; // op, synchronous
};

} // namespace engine::core
