/*
 * Passes a component's requests on to its owner, the current world and the current routine
 * scheduler. Routines are started under the component's packed id, and stopAllRoutines finds them
 * again by it.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine::core {

Transform& Component::transform() const {
    return owner_->transform();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // The flag is already stored, so the world sees the new value; without an owner nothing is
    // notified.
    if (owner_ != nullptr) {
        World::current().onComponentEnabledChanged(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    // The owner is read last, so a component outside its enabled span answers false without
    // touching it.
    return enabled_ && enableCalled_ && owner_->activeInHierarchy();
}

routine::RoutineHandle Component::startRoutine(routine::Routine routine) {
    if (!owner_->activeInHierarchy()) {
        log::Log::error("Routine couldn't be started because the scene object '" + owner_->name() +
                        "' is inactive");
        return {};
    }
    return routine::RoutineScheduler::current().start(std::move(routine), id().packed());
}

void Component::stopRoutine(routine::RoutineHandle handle) {
    routine::RoutineScheduler::current().stop(handle);
}

void Component::stopAllRoutines() {
    if (routine::RoutineScheduler* routines = routine::RoutineScheduler::currentOrNull()) {
        routines->stopAllOwnedBy(id().packed());
    }
}

} // namespace engine::core
