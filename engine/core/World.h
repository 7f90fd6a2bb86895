#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/object/ObjectTable.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace engine::core {

class DataAsset;
class Scene;
class SceneManager;

// Which objects a search of the loaded scenes looks at.
enum class FindMode { ActiveOnly, IncludeInactive };

// Owns the objects of a running game and drives their lifecycle: creation and enable steps,
// the start, physics, per-frame and late passes, and destruction at the end of the frame.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& current();
    static World* currentOrNull() { return current_; }

    object::ObjectTable& objects() { return objects_; }
    SceneManager& scenes() { return *scenes_; }

    // A new object at the root of `scene` (the active scene when none), or under `parent`.
    // `transform` replaces the plain transform (a user-interface rectangle, for instance).
    SceneObject& createSceneObject(std::string name, Scene* scene = nullptr,
                                   Transform* parent = nullptr,
                                   std::unique_ptr<Transform> transform = nullptr);
    template <class T, class... Args>
    T& createDataAsset(Args&&... args) {
        return *objects_.adopt(std::make_unique<T>(std::forward<Args>(args)...));
    }

    // Requests destruction of a scene object (with its hierarchy), a component or a data asset.
    // The object stays live until the end-of-frame pass completes it.
    void destroy(object::Object& object);
    // Completes every requested destruction, including those requested while completing.
    void completeDestruction();
    // Destroys at once, with the disable and destruction steps (for owners tearing down).
    void destroyImmediately(object::Object& object);
    // Destroys every object of every scene, with their disable and destruction steps; the
    // world's destructor does it too.
    void tearDown();

    // Passes of one frame, in the order the frame loop calls them.
    void runStartPass();
    void runPhysicsStep();
    void runUpdate();
    void runLateUpdate();

    // Work run at the end of every frame, after routines waiting for it and before deferred
    // destruction completes. Returns an id for removal.
    using EndOfFrameId = std::uint32_t;
    EndOfFrameId addEndOfFrameWork(std::function<void()> work);
    void removeEndOfFrameWork(EndOfFrameId id);
    void runEndOfFrameWork();

    // Extension points of the frame loop for the modules above the core, which the frame loop
    // calls: one physics step, and once a frame after the frame's physics steps (also when it
    // owed none).
    std::function<void(float step)> stepPhysics;
    std::function<void()> physicsStepsDone;

    // While a construction batch is open, creation steps of new components wait; closing a
    // batch runs them for every active object built in it, sorted by execution order. Batches
    // nest: objects built in an inner batch under an object of the outer one wake up with it.
    // A detached batch stands on its own inside an outer one: it wakes up its own objects when
    // it closes, and an abandoned outer batch leaves them alone (templates loaded on demand).
    void beginConstruction(bool detached = false);
    void endConstruction();
    // Closes a batch whose building failed: everything built in it is removed without any
    // lifecycle step, as if it had never existed.
    void abandonConstruction();
    bool isConstructing() const { return !batches_.empty(); }

    // Searches the loaded scenes (in load order, then the kept-across-loads objects), each root
    // in order, depth first.
    template <class T>
    T* findFirst(FindMode mode = FindMode::ActiveOnly);
    template <class T>
    std::vector<T*> findAll(FindMode mode = FindMode::ActiveOnly);

    // Recomputes active-in-hierarchy for the subtree and runs the resulting enable, creation
    // and disable steps.
    void refreshActivation(SceneObject& root);

    // Called by the owning component.
    void onComponentAdded(Component& component);
    void onComponentEnabledChanged(Component& component);

    std::size_t updateListSize() const { return updateList_.size(); }
    // Components waiting for their start step.
    std::size_t startQueueSize() const { return startQueue_.size(); }

private:
    friend class SceneManager;

    // Runs `work` with the innermost construction batch set aside, so that it gets the usual
    // lifecycle steps (a replacing load tears the scenes it replaces down before the new one
    // wakes up). Objects of the batch that `work` destroys drop out of it.
    void runOutsideConstruction(const std::function<void()>& work);
    void collectActivation(SceneObject& object, bool parentActive,
                           std::vector<Component*>& activated,
                           std::vector<Component*>& deactivated);
    void activateComponents(std::vector<Component*>& components);
    void deactivateComponent(Component& component);
    void activateComponent(Component& component);

    void listForUpdate(Component& component);
    void unlistForUpdate(Component& component);
    void queueForStart(Component& component);
    void forgetStart(Component& component);
    void mergePendingUpdates();
    void compactUpdateList();

    void destroySceneObjectNow(SceneObject& object);
    bool runDestructionSteps(object::ObjectId rootId,
                             const std::vector<object::ObjectId>& components);
    static void flagForDestruction(object::Object& object, std::vector<object::ObjectId>& flagged);
    static bool isInHierarchyOf(const SceneObject& object, const SceneObject& root);
    void destroyComponentNow(Component& component);
    void collectSubtree(SceneObject& root, std::vector<SceneObject*>& out);
    void releaseSceneObject(SceneObject& object);

    template <class Fn>
    void dispatch(Component& component, Fn&& step);
    template <class T>
    bool visit(SceneObject& object, FindMode mode, std::vector<T*>* all, T** first);

    object::ObjectTable objects_;
    std::unique_ptr<SceneManager> scenes_;

    std::vector<Component*> updateList_; // sorted by (execution order, sequence)
    std::vector<Component*> pendingUpdates_;
    std::vector<Component*> startQueue_;
    std::size_t startCursor_ = 0; // next entry of the running start pass
    bool startQueueUnsorted_ = false;
    bool iteratingUpdates_ = false;
    bool updateListHasHoles_ = false;

    std::vector<object::ObjectId> destroyQueue_;
    // A deque keeps entries in place while work adds more during the pass.
    struct EndOfFrameEntry {
        EndOfFrameId id;
        bool removed;
        std::function<void()> work;
    };
    std::deque<EndOfFrameEntry> endOfFrameWork_;
    EndOfFrameId nextEndOfFrameId_ = 1;

    struct Batch {
        bool detached = false;
        std::vector<SceneObject*> objects;
    };
    // Lists of one activation pass, kept between passes so that switching objects on and off
    // allocates nothing once warmed up; one set per nesting level, since a step run by one pass
    // may start another.
    struct ActivationScratch {
        std::vector<Component*> activated;
        std::vector<Component*> deactivated;
        std::vector<object::ObjectId> ids;
    };
    class ScratchLease;
    std::vector<std::unique_ptr<ActivationScratch>> activationScratch_;
    std::size_t activationDepth_ = 0;
    std::vector<Batch> batches_;
    std::uint64_t nextSequence_ = 1;
    bool tearingDown_ = false;

    static inline World* current_ = nullptr;
};

} // namespace engine::core

#include "engine/core/WorldSearch.h"
