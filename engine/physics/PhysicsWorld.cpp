/*
 * Ties a physics simulation to a scene world through two hooks on that world, and passes the
 * simulation calls on to WorldState. The step hook holds the shared EngineLink, while the physics
 * world and the draw hook refer to it weakly, so the link lives as long as the step hook. For a
 * world created on demand the link also owns the PhysicsWorld, which therefore dies with the hook.
 * Attaching installs the hooks first and then takes in the components that are already enabled.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/EngineLink.h"
#include "engine/physics/detail/WorldState.h"

#include <stdexcept>

namespace engine::physics {

namespace {

// target() gives null both for an empty hook and for a callable of another type, so callers that
// must tell these apart test stepPhysics as well.
detail::StepHook* hookOf(core::World& host) {
    return host.stepPhysics.target<detail::StepHook>();
}

void install(core::World& host, std::shared_ptr<detail::EngineLink> link) {
    host.physicsStepsDone = detail::DrawHook{link};
    // Replacing the hook destroys a world created on demand for the host.
    host.stepPhysics = detail::StepHook{std::move(link)};
}

} // namespace

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<detail::WorldState>(*this)) {}

// A world owned by the caller leaves its link behind in the host's hook. Nulling link->world makes
// currentOrNull() return null there, and current() may then put a new world in its place. In a
// world destroyed by its own link, lock() already fails.
PhysicsWorld::~PhysicsWorld() {
    if (auto link = link_.lock()) {
        link->world = nullptr;
    }
    // Tears the simulation down while link_ still exists; plain member destruction would drop
    // link_ first.
    state_.reset();
}

PhysicsWorld* PhysicsWorld::currentOrNull() {
    core::World* host = core::World::currentOrNull();
    if (host == nullptr) {
        return nullptr;
    }
    detail::StepHook* hook = hookOf(*host);
    return hook != nullptr ? hook->link->world : nullptr;
}

PhysicsWorld& PhysicsWorld::current() {
    if (PhysicsWorld* world = currentOrNull()) {
        return *world;
    }
    core::World& host = core::World::current();
    // An empty hook, or one of ours whose world is gone, may be filled. A foreign callable is left
    // alone.
    if (host.stepPhysics && hookOf(host) == nullptr) {
        throw std::logic_error("the world's physics step hook is taken; attach the physics "
                               "world with PhysicsWorld::attach");
    }
    auto link = std::make_shared<detail::EngineLink>();
    link->owned = std::make_unique<PhysicsWorld>();
    PhysicsWorld& world = *link->owned;
    link->host = &host;
    link->world = &world;
    world.link_ = link;
    install(host, std::move(link));
    // Runs after install, so currentOrNull() already returns this world while components enter it.
    world.adoptEnabledComponents(host);
    return world;
}

void PhysicsWorld::attach(core::World& host) {
    // The link is the sole owner of such a world, so detaching it from its host would destroy it
    // in the middle of this call.
    if (auto link = link_.lock(); link && link->owned.get() == this) {
        throw std::logic_error("a physics world created on demand can't be attached elsewhere");
    }
    detach();
    auto link = std::make_shared<detail::EngineLink>();
    link->host = &host;
    link->world = this;
    link_ = link;
    // Installing before adopting matters: a replaced on-demand world must let go of its components
    // first, because addBody and its siblings skip what is already in a simulation.
    install(host, std::move(link));
    adoptEnabledComponents(host);
}

void PhysicsWorld::detach() {
    // This local reference keeps the link alive after stepPhysics is cleared below. Without it the
    // link could die there, and the draw hook's weak reference could no longer be matched.
    auto link = link_.lock();
    if (!link) {
        return;
    }
    link->world = nullptr;
    link_.reset();
    if (link->host != nullptr) {
        detail::StepHook* hook = hookOf(*link->host);
        // Compares links so that a hook installed by another physics world stays in place.
        if (hook != nullptr && hook->link == link) {
            link->host->stepPhysics = nullptr;
        }
        auto* draw = link->host->physicsStepsDone.target<detail::DrawHook>();
        if (draw != nullptr && draw->link.lock() == link) {
            link->host->physicsStepsDone = nullptr;
        }
    }
}

core::World* PhysicsWorld::host() const {
    auto link = link_.lock();
    return link ? link->host : nullptr;
}

void PhysicsWorld::adoptEnabledComponents(core::World& host) {
    // Adding what is already in is a no-op. Bodies first so that colliders find them (the
    // world sorts out any order, at some extra cost).
    for (Rigidbody* body : host.findAll<Rigidbody>()) {
        if (body->isActiveAndEnabled()) {
            state_->addBody(*body);
        }
    }
    for (Collider* collider : host.findAll<Collider>()) {
        if (collider->isActiveAndEnabled()) {
            state_->addCollider(*collider);
        }
    }
    for (Joint* joint : host.findAll<Joint>()) {
        if (joint->isActiveAndEnabled()) {
            state_->addJoint(*joint);
        }
    }
}

math::Vector3 PhysicsWorld::gravity() const {
    return state_->gravity();
}

void PhysicsWorld::setGravity(const math::Vector3& gravity) {
    state_->setGravity(gravity);
}

void PhysicsWorld::setLayerCollision(int layerA, int layerB, bool collide) {
    state_->setLayerCollision(layerA, layerB, collide);
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
    return state_->layers().collide(layerA, layerB);
}

int PhysicsWorld::solverIterations() const {
    return state_->solverIterations();
}

void PhysicsWorld::setSolverIterations(int iterations) {
    state_->setSolverIterations(iterations);
}

void PhysicsWorld::step(float fixedStep) {
    state_->step(fixedStep);
}

std::optional<RaycastHit> PhysicsWorld::raycast(const math::Vector3& origin,
                                                const math::Vector3& direction, float maxDistance,
                                                std::uint32_t layerMask, bool hitTriggers) {
    return state_->raycast(origin, direction, maxDistance, layerMask, hitTriggers);
}

int PhysicsWorld::bodyCount() const {
    return state_->bodyCount();
}

int PhysicsWorld::colliderCount() const {
    return state_->colliderCount();
}

int PhysicsWorld::connectedJointCount() const {
    return state_->connectedJointCount();
}

int PhysicsWorld::touchingPairCount() const {
    return state_->touchingPairCount();
}

} // namespace engine::physics
