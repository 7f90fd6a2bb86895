#pragma once

#include <memory>

namespace engine::core {
class World;
}

namespace engine::physics {
class PhysicsWorld;
}

namespace engine::physics::detail {

// The tie between a scene world and the physics world its frame loop steps, shared by the scene
// world's step hook. When the scene world drops the hook, the link goes, and with it a physics
// world created on demand.
struct EngineLink {
    core::World* host = nullptr;
    // Null once the world is gone or detached.
    PhysicsWorld* world = nullptr;
    // Set for a physics world created on demand: the hook owns it.
    std::unique_ptr<PhysicsWorld> owned;

    ~EngineLink();
};

// What PhysicsWorld installs as World::stepPhysics; recognisable with std::function::target.
struct StepHook {
    std::shared_ptr<EngineLink> link;
    void operator()(float step) const;
};

// What PhysicsWorld installs as World::physicsStepsDone: draws interpolating bodies. It does not
// keep the link alive, so the step hook alone decides how long the world lives.
struct DrawHook {
    std::weak_ptr<EngineLink> link;
    void operator()() const;
};

} // namespace engine::physics::detail
