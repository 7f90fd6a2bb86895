/*
 * Owns the objects and drives their lifecycle: create, enable, start, frame steps, disable and
 * destroy. Creation either activates an object at once or collects it in a construction batch that
 * wakes up as a whole. Activation puts components on the start queue and the sorted update list,
 * which the frame passes walk. Destruction is queued by id and carried out in
 * completeDestruction(). Since a step may create, move, disable or destroy objects, the code
 * around steps resolves ids again, marks state before calling out and defers changes to lists
 * being walked.
 */
#include "engine/core/World.h"

#include "engine/core/CoreTypes.h"
#include "engine/core/DataAsset.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <stdexcept>

namespace engine::core {

namespace {

// Components with equal execution order run in the order they were added, as sequence numbers rise
// with each addition. This makes the order total, so std::sort gives the same result each time.
auto orderKey(const Component* c) {
    return std::pair(c->executionOrder(), c->sequence());
}

bool runsBefore(const Component* a, const Component* b) {
    return orderKey(a) < orderKey(b);
}

} // namespace

// The scratch lists of the current nesting level, emptied again (capacity kept) on release.
class World::ScratchLease {
public:
    // Steps can trigger another activation while an outer one is still walking its lists, so each
    // nesting level gets its own. For example, refreshActivation() takes level 0, the
    // activateComponents() it calls takes level 1, and a setParent() inside an onEnable takes
    // level 2. The levels are held by pointer, so adding one doesn't move those in use.
    explicit ScratchLease(World& world) : world_(world) {
        if (world_.activationDepth_ == world_.activationScratch_.size()) {
            world_.activationScratch_.push_back(std::make_unique<ActivationScratch>());
        }
        scratch_ = world_.activationScratch_[world_.activationDepth_++].get();
    }
    ~ScratchLease() {
        scratch_->activated.clear();
        scratch_->deactivated.clear();
        scratch_->ids.clear();
        --world_.activationDepth_;
    }
    // A copy would give its level back twice and throw off the depth count.
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;

    ActivationScratch& operator*() const { return *scratch_; }
    ActivationScratch* operator->() const { return scratch_; }

private:
    World& world_;
    ActivationScratch* scratch_;
};

World::World() : scenes_(std::make_unique<SceneManager>(*this)) {
    if (current_ != nullptr) {
        throw std::logic_error("only one World can run at a time");
    }
    // Set before the core types are registered, so the World and its object table can already be
    // reached from then on.
    current_ = this;
    object::ObjectTable::setCurrent(&objects_);
    // Loaders and copies look classes up in the registry; the core's own must always be there.
    registerCoreTypes();
    updateList_.reserve(1024);
    pendingUpdates_.reserve(64);
    startQueue_.reserve(256);
    destroyQueue_.reserve(64);
}

World::~World() {
    // Destruction steps may still ask for World::current() and the scenes, so both stay in place
    // until the objects are gone.
    tearDown();
    scenes_.reset();
    current_ = nullptr;
}

World& World::current() {
    if (current_ == nullptr) {
        throw std::logic_error("no World is running");
    }
    return *current_;
}

// --- creation --------------------------------------------------------------------------------

SceneObject& World::createSceneObject(std::string name, Scene* scene, Transform* parent,
                                      std::unique_ptr<Transform> customTransform) {
    SceneObject* object = objects_.adopt(std::unique_ptr<SceneObject>(new SceneObject()));
    object->setName(std::move(name));
    // A parent decides the scene even if another one is passed, because children live in their
    // parent's scene. With neither given, the active scene is used, and if there is none, a new
    // one that becomes active.
    Scene& home = parent  ? *parent->sceneObject().scene()
                  : scene ? *scene
                          : (scenes_->activeScene() ? *scenes_->activeScene()
                                                    : scenes_->createScene("Untitled"));
    object->scene_ = &home;
    auto& transform = *objects_.adopt(customTransform ? std::move(customTransform)
                                                      : std::make_unique<Transform>());
    // The transform is wired up by hand instead of through attach(), so it isn't activated by
    // itself; it wakes up with its object below. It is also the first entry in the component list.
    transform.owner_ = object;
    transform.sequence_ = nextSequence_++;
    transform.executionOrder_ = Transform::kExecutionOrder;
    object->transform_ = &transform;
    object->components_.push_back(&transform);
    if (parent) {
        transform.parent_ = parent;
        parent->children_.push_back(&transform);
    } else {
        home.roots_.push_back(&transform);
    }
    // During construction the object stays inactive and is just recorded; endConstruction()
    // activates it once its hierarchy is complete.
    if (isConstructing()) {
        batches_.back().objects.push_back(object);
    } else {
        refreshActivation(*object);
    }
    return *object;
}

// The sequence number is assigned even when activation has to wait, so components later wake up in
// the order they were added. A component on an inactive object is picked up by collectActivation()
// when the object becomes active.
void World::onComponentAdded(Component& component) {
    component.sequence_ = nextSequence_++;
    if (isConstructing() || !component.sceneObject().activeInHierarchy()) {
        return;
    }
    std::vector<Component*> one{&component};
    activateComponents(one);
}

// Batches nest as a stack. A detached one wakes its objects at its own end, even inside another
// batch; a normal inner one hands them to the batch around it.
void World::beginConstruction(bool detached) {
    batches_.push_back({detached, {}});
}

void World::endConstruction() {
    if (batches_.empty()) {
        return;
    }
    // Popped before activation, so that objects created by the steps below don't join a batch that
    // has already ended.
    Batch batch = std::move(batches_.back());
    batches_.pop_back();
    std::vector<SceneObject*>& built = batch.objects;
    if (isConstructing() && !batch.detached) {
        // The outer batch wakes these up with their parents, or takes over the tops.
        auto& outer = batches_.back();
        outer.objects.insert(outer.objects.end(), built.begin(), built.end());
        return;
    }
    std::vector<Component*> activated;
    std::vector<Component*> deactivated;
    for (SceneObject* object : built) {
        // Only tops of the built hierarchies: the walk covers their descendants.
        Transform* parent = object->transform().parent();
        // With A and its child B built here, and C built under an older object, A and C count as
        // tops; B is reached by the walk from A.
        bool parentBuilt =
            parent && std::find(built.begin(), built.end(), &parent->sceneObject()) != built.end();
        if (!parentBuilt) {
            bool parentActive = parent ? parent->sceneObject().activeInHierarchy() : true;
            collectActivation(*object, parentActive, activated, deactivated);
        }
    }
    // One call for the whole batch, so execution order holds across all its objects and not just
    // within one hierarchy.
    activateComponents(activated);
}

// Throws the batch away without running destruction steps, since its objects were never woken up.
// The newest go first, which usually means children before parents; a child still attached is cut
// loose so that it doesn't point to a released transform.
void World::abandonConstruction() {
    if (batches_.empty()) {
        return;
    }
    std::vector<SceneObject*> built = std::move(batches_.back().objects);
    batches_.pop_back();
    for (auto it = built.rbegin(); it != built.rend(); ++it) {
        SceneObject& object = **it;
        object.transform().detachFromParent();
        for (Transform* child : object.transform().children_) {
            child->parent_ = nullptr;
        }
        object.transform().children_.clear();
        releaseSceneObject(object);
    }
}

void World::runOutsideConstruction(const std::function<void()>& work) {
    if (batches_.empty()) {
        work();
        return;
    }
    // Sets aside the innermost batch; while an outer one remains open, the work still counts as
    // construction.
    Batch batch = std::move(batches_.back());
    batches_.pop_back();
    // The work may destroy objects of the batch, so ids are kept and those that no longer resolve
    // are dropped when the batch reopens.
    std::vector<object::ObjectId> ids;
    ids.reserve(batch.objects.size());
    for (SceneObject* object : batch.objects) {
        ids.push_back(object->id());
    }
    auto reopen = [&] {
        batch.objects.clear();
        for (object::ObjectId id : ids) {
            if (auto* object = static_cast<SceneObject*>(objects_.resolve(id))) {
                batch.objects.push_back(object);
            }
        }
        batches_.push_back(std::move(batch));
    };
    try {
        work();
    } catch (...) {
        // Reopened on failure too: the caller will end or abandon its batch and must find it on
        // top of the stack.
        reopen();
        throw;
    }
    reopen();
}

// --- activation ------------------------------------------------------------------------------

void World::refreshActivation(SceneObject& root) {
    // endConstruction() does this walk for the finished hierarchy.
    if (isConstructing()) {
        return;
    }
    Transform* parent = root.transform().parent();
    bool parentActive = parent ? parent->sceneObject().activeInHierarchy() : true;
    ScratchLease scratch(*this);
    // The flags of the whole subtree are updated before the first step runs, so a step that asks
    // about another object in it sees the new state.
    collectActivation(root, parentActive, scratch->activated, scratch->deactivated);
    for (Component* component : scratch->deactivated) {
        if (objects_.resolve(component->id()) != nullptr) {
            deactivateComponent(*component);
        }
    }
    activateComponents(scratch->activated);
}

void World::collectActivation(SceneObject& object, bool parentActive,
                              std::vector<Component*>& activated,
                              std::vector<Component*>& deactivated) {
    // An object is active when its own flag and all its ancestors allow it. Switching off a parent
    // turns its children inactive while leaving their activeSelf_ alone, so they return with it.
    // Components are gathered just for objects whose state flips, which keeps steps from running
    // twice.
    bool nowActive = parentActive && object.activeSelf_;
    if (nowActive != object.activeInHierarchy_) {
        object.activeInHierarchy_ = nowActive;
        auto& bucket = nowActive ? activated : deactivated;
        bucket.insert(bucket.end(), object.components_.begin(), object.components_.end());
    }
    for (Transform* child : object.transform().children_) {
        collectActivation(child->sceneObject(), nowActive, activated, deactivated);
    }
}

void World::activateComponents(std::vector<Component*>& components) {
    std::sort(components.begin(), components.end(), runsBefore);
    ScratchLease scratch(*this);
    std::vector<object::ObjectId>& ids = scratch->ids;
    // Copied to ids before the first step, because a step may free components further down the
    // list.
    for (Component* component : components) {
        ids.push_back(component->id());
    }
    for (object::ObjectId id : ids) {
        // A step run earlier in the batch may have destroyed or deactivated this one.
        auto* component = static_cast<Component*>(objects_.resolve(id));
        if (component != nullptr) {
            activateComponent(*component);
        }
    }
}

// Brings one component up: onCreate once, then onEnable if it is enabled. It can be called
// repeatedly, as the flags skip what has already been done.
void World::activateComponent(Component& component) {
    if (!component.sceneObject().activeInHierarchy()) {
        return;
    }
    object::ObjectId id = component.id();
    if (!component.created_) {
        // Set before the call, so that an activation triggered from inside onCreate doesn't create
        // the component a second time.
        component.created_ = true;
        dispatch(component, [](Component& c) { c.onCreate(); });
        // onCreate may have destroyed the component or deactivated its object, and then it must
        // not be enabled.
        if (objects_.resolve(id) == nullptr || !component.sceneObject().activeInHierarchy()) {
            return;
        }
    }
    if (component.enabled_ && !component.enableCalled_) {
        // Marked and listed before onEnable, so a component that switches itself off in that step
        // is properly unlisted and gets its onDisable.
        component.enableCalled_ = true;
        listForUpdate(component);
        dispatch(component, [](Component& c) { c.onEnable(); });
    }
}

// Routines stop even for a component that was switched off. onDisable runs only as the counterpart
// of an earlier onEnable.
void World::deactivateComponent(Component& component) {
    component.stopAllRoutines();
    if (component.enableCalled_) {
        component.enableCalled_ = false;
        unlistForUpdate(component);
        dispatch(component, [](Component& c) { c.onDisable(); });
    }
}

void World::onComponentEnabledChanged(Component& component) {
    // On an inactive object the new setting just waits: activateComponent() reads enabled_ later.
    // A component not yet created is likewise left to its activation.
    if (!component.sceneObject().activeInHierarchy() || !component.created_) {
        return;
    }
    if (component.enabled_) {
        activateComponent(component);
    } else if (component.enableCalled_) {
        // Unlike deactivation, this branch doesn't call stopAllRoutines().
        component.enableCalled_ = false;
        unlistForUpdate(component);
        dispatch(component, [](Component& c) { c.onDisable(); });
    }
}

// --- per-frame lists -------------------------------------------------------------------------

void World::queueForStart(Component& component) {
    // Once in the queue is enough: switching it off and on again before its start pass must
    // not queue it twice.
    if (!component.started_ && !component.queuedForStart_ && component.receivesStartStep()) {
        component.queuedForStart_ = true;
        startQueue_.push_back(&component);
        startQueueUnsorted_ = true;
    }
}

// The queue holds plain pointers, so a component has to be taken out before it is released.
// Unlisting it from the frame updates doesn't do that.
void World::forgetStart(Component& component) {
    if (!component.queuedForStart_) {
        return;
    }
    component.queuedForStart_ = false;
    auto found = std::find(startQueue_.begin(), startQueue_.end(), &component);
    if (found == startQueue_.end()) {
        return;
    }
    // An entry removed behind the running start pass's cursor must not make it skip one.
    if (static_cast<std::size_t>(found - startQueue_.begin()) < startCursor_) {
        --startCursor_;
    }
    startQueue_.erase(found);
}

void World::listForUpdate(Component& component) {
    // Components without frame steps still get their start step.
    queueForStart(component);
    if (component.listed_ || !component.receivesFrameSteps()) {
        return;
    }
    component.listed_ = true;
    // A pass is walking updateList_ by index, and an insertion ahead of its position would make it
    // visit a component twice. The newcomer waits in pendingUpdates_ until the pass ends.
    if (iteratingUpdates_) {
        pendingUpdates_.push_back(&component);
        return;
    }
    // Inserted at its sorted place, so the frame passes never need to sort.
    updateList_.insert(
        std::lower_bound(updateList_.begin(), updateList_.end(), &component, runsBefore),
        &component);
}

void World::unlistForUpdate(Component& component) {
    if (!component.listed_) {
        return;
    }
    component.listed_ = false;
    auto pending = std::find(pendingUpdates_.begin(), pendingUpdates_.end(), &component);
    if (pending != pendingUpdates_.end()) {
        pendingUpdates_.erase(pending);
        return;
    }
    auto found = std::find(updateList_.begin(), updateList_.end(), &component);
    if (found == updateList_.end()) {
        return;
    }
    // Erasing would shift later entries and make the running pass skip one. The pass steps over
    // the null, and mergePendingUpdates() removes it afterwards.
    if (iteratingUpdates_) {
        *found = nullptr;
        updateListHasHoles_ = true;
    } else {
        updateList_.erase(found);
    }
}

void World::compactUpdateList() {
    if (updateListHasHoles_) {
        std::erase(updateList_, nullptr);
        updateListHasHoles_ = false;
    }
}

void World::mergePendingUpdates() {
    // Holes go first, because the sorted insertion below compares entries by reading them and
    // can't deal with null.
    compactUpdateList();
    if (pendingUpdates_.empty()) {
        return;
    }
    for (Component* component : pendingUpdates_) {
        updateList_.insert(
            std::lower_bound(updateList_.begin(), updateList_.end(), component, runsBefore),
            component);
    }
    pendingUpdates_.clear();
}

// Lifecycle steps are called through here, so an exception from one component is logged and the
// remaining components still get their turn.
template <class Fn>
void World::dispatch(Component& component, Fn&& step) {
    try {
        step(component);
    } catch (const std::exception& error) {
        log::Log::exception(error);
    } catch (...) {
        log::Log::error("unknown exception in a lifecycle step of " + component.name());
    }
}

void World::runStartPass() {
    // Components enabled while this pass runs start in it too. One disabled when its turn
    // comes is skipped and queued again when it is enabled.
    for (startCursor_ = 0; startCursor_ < startQueue_.size();) {
        // What a start step queues is sorted in with the entries still to come.
        if (startQueueUnsorted_) {
            std::sort(startQueue_.begin() + static_cast<std::ptrdiff_t>(startCursor_),
                      startQueue_.end(), runsBefore);
            startQueueUnsorted_ = false;
        }
        // The cursor moves on and the queued mark is cleared before the step, so the entry counts
        // as handled whatever the step does.
        Component* component = startQueue_[startCursor_++];
        component->queuedForStart_ = false;
        if (component->started_ || !component->enableCalled_) {
            continue;
        }
        component->started_ = true;
        dispatch(*component, [](Component& c) { c.onStart(); });
    }
    startQueue_.clear();
    startCursor_ = 0;
}

// The three frame passes share this shape: components that haven't had their start step are
// skipped, as are holes left by removals, and what was enabled meanwhile is merged in afterwards.
void World::runPhysicsStep() {
    iteratingUpdates_ = true;
    for (std::size_t i = 0; i < updateList_.size(); ++i) {
        Component* component = updateList_[i];
        if (component != nullptr && component->started_) {
            dispatch(*component, [](Component& c) { c.onPhysicsStep(); });
        }
    }
    iteratingUpdates_ = false;
    mergePendingUpdates();
}

void World::runUpdate() {
    iteratingUpdates_ = true;
    for (std::size_t i = 0; i < updateList_.size(); ++i) {
        Component* component = updateList_[i];
        if (component != nullptr && component->started_) {
            dispatch(*component, [](Component& c) { c.onUpdate(); });
        }
    }
    iteratingUpdates_ = false;
    mergePendingUpdates();
}

// Components enabled during runUpdate() are in the list by now, but are passed over until a start
// pass has started them.
void World::runLateUpdate() {
    iteratingUpdates_ = true;
    for (std::size_t i = 0; i < updateList_.size(); ++i) {
        Component* component = updateList_[i];
        if (component != nullptr && component->started_) {
            dispatch(*component, [](Component& c) { c.onLateUpdate(); });
        }
    }
    iteratingUpdates_ = false;
    mergePendingUpdates();
}

// --- end of frame ----------------------------------------------------------------------------

World::EndOfFrameId World::addEndOfFrameWork(std::function<void()> work) {
    EndOfFrameId id = nextEndOfFrameId_++;
    // The entry stays for later frames too, until it is removed with the returned id.
    endOfFrameWork_.push_back({id, false, std::move(work)});
    return id;
}

void World::removeEndOfFrameWork(EndOfFrameId id) {
    // Only marked here: the entry may be the one running right now.
    for (auto& entry : endOfFrameWork_) {
        if (entry.id == id) {
            entry.removed = true;
        }
    }
}

void World::runEndOfFrameWork() {
    for (std::size_t i = 0; i < endOfFrameWork_.size(); ++i) {
        // Work removed earlier in this run is skipped even though its entry is still in the list;
        // removed entries are erased after the loop.
        if (endOfFrameWork_[i].removed) {
            continue;
        }
        try {
            endOfFrameWork_[i].work();
        } catch (const std::exception& error) {
            log::Log::exception(error);
        }
    }
    std::erase_if(endOfFrameWork_, [](const EndOfFrameEntry& entry) { return entry.removed; });
}

// --- destruction -----------------------------------------------------------------------------

void World::destroy(object::Object& object) {
    if (object.destroyRequested_) {
        return;
    }
    if (auto* transform = dynamic_cast<Transform*>(&object)) {
        log::Log::error("a transform can't be destroyed on its own; destroy its scene object '" +
                        transform->sceneObject().name() + "' instead");
        return;
    }
    object.destroyRequested_ = true;
    // Queued by id, since an object may be gone before its turn, for example a child destroyed
    // along with its parent.
    destroyQueue_.push_back(object.id());
}

void World::completeDestruction() {
    // The size is read again each round, so what destruction steps queue is destroyed in the same
    // call.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        object::Object* object = objects_.resolve(destroyQueue_[i]);
        if (object == nullptr) {
            continue;
        }
        destroyImmediately(*object);
    }
    destroyQueue_.clear();
}

void World::destroyImmediately(object::Object& object) {
    object.destroyRequested_ = true;
    if (auto* sceneObject = dynamic_cast<SceneObject*>(&object)) {
        destroySceneObjectNow(*sceneObject);
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        destroyComponentNow(*component);
    } else {
        // What is neither a scene object nor a component has no lifecycle steps here; a data asset
        // is notified while it still exists.
        if (auto* asset = dynamic_cast<DataAsset*>(&object)) {
            asset->notifyDestroyed();
        }
        objects_.release(object.id());
    }
}

// Lists parents before their children. destroySceneObjectNow() walks the result backwards to
// release children first.
void World::collectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().children_) {
        collectSubtree(child->sceneObject(), out);
    }
}

// Runs disable and destruction steps until a round finds nothing left to run, then releases what
// is still in the hierarchy. Normally that takes two rounds: the first runs the steps, and the
// second finds the enabled and created marks cleared and confirms the member list.
void World::destroySceneObjectNow(SceneObject& object) {
    const object::ObjectId rootId = object.id();
    std::vector<SceneObject*> members;
    std::vector<object::ObjectId> components;
    std::vector<object::ObjectId> flagged; // what this destruction marked, for those that leave it
    // The steps may move objects out of the hierarchy (a pool taking its object back) or add
    // new ones to it, so each round walks the hierarchy as it is now, until one runs no step.
    for (bool stepped = true; stepped;) {
        members.clear();
        collectSubtree(object, members);
        components.clear();
        for (SceneObject* member : members) {
            flagForDestruction(*member, flagged);
            for (Component* component : member->components_) {
                flagForDestruction(*component, flagged);
                components.push_back(component->id());
            }
        }
        stepped = runDestructionSteps(rootId, components);
        // A step may have destroyed the root by another way, and then nothing remains to be done.
        if (objects_.resolve(rootId) == nullptr) {
            return;
        }
    }
    // Components moved out during the steps. They may have had their onDisable while the object's
    // active flag stayed set, so moving under another active parent changed nothing for
    // refreshActivation(). They are enabled again at the end.
    std::vector<Component*> leavers;
    for (object::ObjectId id : flagged) {
        object::Object* flaggedObject = objects_.resolve(id);
        if (flaggedObject == nullptr) {
            continue;
        }
        auto* component = dynamic_cast<Component*>(flaggedObject);
        const SceneObject& owner =
            component ? component->sceneObject() : static_cast<SceneObject&>(*flaggedObject);
        if (!isInHierarchyOf(owner, object)) {
            flaggedObject->destroyRequested_ = false;
            if (component != nullptr) {
                leavers.push_back(component);
            }
        }
    }
    // Takes the root out of its parent's children or the scene's roots, so neither keeps a pointer
    // to the released transform.
    object.transform().detachFromParent();
    // Children first, so no child outlives the transform it points to.
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        releaseSceneObject(**it);
    }
    // What left still active was disabled with the hierarchy; it wakes up where it is now.
    activateComponents(leavers);
}

// Records just what it marked itself. An object with a destruction request of its own isn't
// recorded, so it keeps that request even if it leaves the hierarchy.
void World::flagForDestruction(object::Object& object, std::vector<object::ObjectId>& flagged) {
    if (!object.destroyRequested_) {
        object.destroyRequested_ = true;
        flagged.push_back(object.id());
    }
}

// The root counts as part of its own hierarchy, because isChildOf() starts at the transform
// itself.
bool World::isInHierarchyOf(const SceneObject& object, const SceneObject& root) {
    return object.transform().isChildOf(root.transform());
}

// Returns whether any disable or destruction step was due, which tells the caller to look at the
// hierarchy again.
bool World::runDestructionSteps(object::ObjectId rootId,
                                const std::vector<object::ObjectId>& components) {
    // A component still in the dying hierarchy when its turn comes; one moved out meanwhile
    // is left alone.
    auto member = [&](object::ObjectId id) -> Component* {
        auto* root = static_cast<SceneObject*>(objects_.resolve(rootId));
        auto* component = static_cast<Component*>(objects_.resolve(id));
        return root && component && isInHierarchyOf(component->sceneObject(), *root) ? component
                                                                                     : nullptr;
    };
    bool stepped = false;
    // Disable steps first, then destruction steps, so that a destruction step still sees its
    // siblings intact.
    for (object::ObjectId id : components) {
        if (Component* component = member(id)) {
            // Read before deactivateComponent() clears it.
            stepped = stepped || component->enableCalled_;
            deactivateComponent(*component);
        }
    }
    for (object::ObjectId id : components) {
        if (Component* component = member(id); component && component->created_) {
            stepped = true;
            // Cleared first, so onDestroy runs once even if the step leads back here, and the next
            // round doesn't count it. A component that was never created gets no onDestroy.
            component->created_ = false;
            dispatch(*component, [](Component& c) { c.onDestroy(); });
        }
    }
    return stepped;
}

// Frees memory without running steps; callers have run them or know that none are due. Components
// leave the update list and start queue first, as both hold plain pointers, and the object goes
// last.
void World::releaseSceneObject(SceneObject& object) {
    std::vector<Component*> components;
    components.swap(object.components_);
    for (Component* component : components) {
        unlistForUpdate(*component);
        forgetStart(*component);
        objects_.release(component->id());
    }
    objects_.release(object.id());
}

void World::destroyComponentNow(Component& component) {
    object::ObjectId id = component.id();
    deactivateComponent(component);
    if (component.created_ && objects_.resolve(id) != nullptr) {
        component.created_ = false;
        dispatch(component, [](Component& c) { c.onDestroy(); });
    }
    // Its own onDestroy may have caused the component to be released, for example along with its
    // object.
    if (objects_.resolve(id) == nullptr) {
        return;
    }
    unlistForUpdate(component);
    // A component disabled before its start step is still in the start queue, so it is removed
    // here.
    forgetStart(component);
    component.sceneObject().removeComponent(component);
    objects_.release(id);
}

// Destroys what is already queued, then the roots of the listed scenes, and the kept-across-loads
// objects last, so these are still there while the others run their destruction steps. The flag
// makes a second call do nothing.
void World::tearDown() {
    if (tearingDown_) {
        return;
    }
    tearingDown_ = true;
    completeDestruction();
    std::vector<SceneObject*> roots;
    for (int i = 0; i < scenes_->sceneCount(); ++i) {
        for (SceneObject* root : scenes_->sceneAt(i).rootObjects()) {
            roots.push_back(root);
        }
    }
    for (SceneObject* root : scenes_->persistentScene().rootObjects()) {
        roots.push_back(root);
    }
    for (SceneObject* root : roots) {
        destroy(*root);
    }
    completeDestruction();
}

} // namespace engine::core
