#pragma once

#include <memory>

namespace engine::core {
class Engine;
}

namespace engine::physics {
class PhysicsWorld;
}

namespace engine::physics::detail {

// The tie between an engine and the world it steps, shared by the engine's step hook. When the
// engine drops the hook, the link goes, and with it a world the engine owns.
struct EngineLink {
    core::Engine* engine = nullptr;
    // Null once the world is gone or detached.
    PhysicsWorld* world = nullptr;
    // Set for a world created on demand: the engine owns it.
    std::unique_ptr<PhysicsWorld> owned;

    ~EngineLink();
};

// What PhysicsWorld installs as Engine::stepPhysics; recognisable with std::function::target.
struct StepHook {
    std::shared_ptr<EngineLink> link;
    void operator()(float step) const;
};

// What PhysicsWorld installs as Engine::physicsStepsDone: draws interpolating bodies. It does not
// keep the link alive, so the step hook alone decides how long the world lives.
struct DrawHook {
    std::weak_ptr<EngineLink> link;
    void operator()() const;
};

} // namespace engine::physics::detail
