#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace engine::core {
class World;
}

namespace engine::physics {

namespace detail {
class WorldState;
struct EngineLink;
} // namespace detail

// The simulation: a Bullet dynamics world with a sequential impulse solver, the physics layer
// matrix and the bookkeeping that turns Bullet's contact manifolds into contact and trigger
// callbacks.
//
// One physics world per scene world (core::World, the world of a running frame loop). attach()
// installs it as that world's physics step hook; the frame loop then calls step() once per
// fixed step, after the components' onPhysicsStep. When a Rigidbody, Collider or Joint is
// enabled and the current world has no physics world attached, current() creates one, attaches
// it and hands its ownership to the world (it goes away with the world's hook). A physics world
// you own yourself may be destroyed at any time: that silently detaches every component in it
// (they join the next physics world they are enabled in).
//
// Every step: bodies and colliders read their Transform when it moved (Transform::version),
// Bullet advances by exactly one substep of the given length, dynamic bodies write their pose
// back to their Transform, then contact and trigger callbacks run (see CollisionListener).
class PhysicsWorld {
public:
    static constexpr int kLayerCount = 32;
    static constexpr std::uint32_t kAllLayers = 0xffffffffu;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics world attached to the current world; creates and attaches one when there is
    // none. Throws std::logic_error when no world exists or its step hook holds something else.
    static PhysicsWorld& current();
    // The physics world attached to the current world, or null.
    static PhysicsWorld* currentOrNull();

    // Installs this physics world as `host.stepPhysics` (replacing what was there; a physics
    // world created on demand is destroyed by that) and takes in the enabled bodies, colliders
    // and joints of `host` that are in no simulation yet.
    void attach(core::World& host);
    // Stops the attached world from stepping this one. Call while that world exists.
    void detach();
    // The world this physics world is attached to, or null.
    core::World* host() const;

    math::Vector3 gravity() const;
    void setGravity(const math::Vector3& gravity);

    // The layer matrix is symmetric; every pair of layers collides by default. A collider uses
    // the layer of its scene object; a body's solid colliders use the layer of the body's
    // object. Changes apply from the next step.
    void setLayerCollision(int layerA, int layerB, bool collide);
    bool layersCollide(int layerA, int layerB) const;

    // Solver iterations per step (10 by default).
    int solverIterations() const;
    void setSolverIterations(int iterations);

    // One step of `fixedStep` seconds, then the callbacks. Not re-entrant: a call from inside a
    // callback is refused with an error in the log.
    void step(float fixedStep);

    // The nearest collider along the ray within `maxDistance`, on a layer in `layerMask`.
    // Triggers are skipped unless `hitTriggers`. A ray starting inside a collider does not hit
    // that collider.
    std::optional<RaycastHit> raycast(const math::Vector3& origin, const math::Vector3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      std::uint32_t layerMask = kAllLayers,
                                      bool hitTriggers = false);

    // What the simulation holds now (for tests and tools).
    int bodyCount() const;
    int colliderCount() const;
    int connectedJointCount() const;
    int touchingPairCount() const;

    // Module internals.
    detail::WorldState& state() { return *state_; }

private:
    friend struct detail::EngineLink;

    void adoptEnabledComponents(core::World& host);

    std::unique_ptr<detail::WorldState> state_;
    std::weak_ptr<detail::EngineLink> link_;
};

} // namespace engine::physics
