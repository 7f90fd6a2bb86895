/*
 * Passes engine steps on to the linked world; the destructor is defined where PhysicsWorld is
 * complete, as unique_ptr needs.
 */
#include "engine/physics/detail/EngineLink.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine::physics::detail {

EngineLink::~EngineLink() = default;

void StepHook::operator()(float step) const {
    if (link->world != nullptr) {
        link->world->step(step);
    }
}

} // namespace engine::physics::detail
