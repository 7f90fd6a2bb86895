#pragma once

#include <string>
#include <vector>

namespace engine::core {

class SceneObject;
class Transform;

// A loaded (or loading) scene: a named set of root scene objects. Scenes are owned by the
// scene manager; the objects in them by the world.
class Scene {
public:
    Scene(int handle, std::string name, std::string path, int buildIndex)
        : handle_(handle), name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex) {
    }

    int handle() const { return handle_; }
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    // Position in the build's scene list, or -1 for a scene made at run time.
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }

    std::vector<SceneObject*> rootObjects() const;
    int rootCount() const { return static_cast<int>(roots_.size()); }
    const std::vector<Transform*>& rootTransforms() const { return roots_; }

private:
    friend class SceneManager;
    friend class Transform;
    friend class World;
    friend class SceneObject;

    int handle_;
    std::string name_;
    std::string path_;
    int buildIndex_;
    bool loaded_ = false;
    std::vector<Transform*> roots_;
};

} // namespace engine::core
