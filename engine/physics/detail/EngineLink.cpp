/*
 * Passes a scene world's step and draw calls on to the linked physics world, and does nothing
 * while there is none.
 */
#include "engine/physics/detail/EngineLink.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldState.h"

namespace engine::physics::detail {

// Defined where PhysicsWorld is a complete type, which deleting `owned` requires.
EngineLink::~EngineLink() = default;

void StepHook::operator()(float step) const {
    if (link->world != nullptr) {
        link->world->step(step);
    }
}

void DrawHook::operator()() const {
    if (auto shared = link.lock(); shared && shared->world != nullptr) {
        shared->world->state().drawFrame();
    }
}

} // namespace engine::physics::detail
