#pragma once

#include "engine/object/Object.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflected.h"
#include "engine/routine/Routine.h"

#include <cstdint>
#include <vector>

namespace engine::core {

class SceneObject;
class Transform;
class World;

// A piece of behaviour or data attached to a scene object. The world calls its lifecycle steps
// at fixed moments; subclasses override the ones they need.
class Component : public object::Object {
public:
    CLIMB_REFLECTED(Component);

    // Lower values run their creation and per-frame steps earlier. A subclass overrides this
    // constant to change its class's order; subclasses of that class inherit it.
    static constexpr int kExecutionOrder = 0;

    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    int executionOrder() const { return executionOrder_; }
    // Position in creation order; breaks ties between equal execution orders.
    std::uint64_t sequence() const { return sequence_; }

    // Starts a timed routine owned by this component; its first part runs inside this call. The
    // routine stops when the object is deactivated or the component destroyed. Starting one on an
    // inactive object logs an error and returns an empty handle.
    routine::RoutineHandle startRoutine(routine::Routine routine);
    void stopRoutine(routine::RoutineHandle handle);
    void stopAllRoutines();

    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const;

protected:
    Component() = default;

    // Components without physics, per-frame or late steps (transforms, renderers) stay out of
    // the per-frame lists; they still get every other step, their start step included.
    virtual bool receivesFrameSteps() const { return true; }
    // Components whose start step does nothing at all (transforms) stay out of the start queue.
    virtual bool receivesStartStep() const { return true; }

    // Lifecycle steps, in the order they first run.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onPhysicsStep() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class World;
    friend class SceneObject;

    SceneObject* owner_ = nullptr;
    std::uint64_t sequence_ = 0;
    int executionOrder_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool enableCalled_ = false; // between the enable step and the disable step
    bool started_ = false;
    bool listed_ = false;         // in the world's per-frame list
    bool queuedForStart_ = false; // in the world's start queue
};

} // namespace engine::core
