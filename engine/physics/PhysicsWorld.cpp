#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/EngineLink.h"
#include "engine/physics/detail/WorldState.h"

#include <stdexcept>

namespace engine::physics {

namespace {

detail::StepHook* hookOf(core::Engine& engine) {
    return engine.stepPhysics.target<detail::StepHook>();
}

void install(core::Engine& engine, std::shared_ptr<detail::EngineLink> link) {
    engine.physicsStepsDone = detail::DrawHook{link};
    // Replacing the hook destroys a world the engine created for itself.
    engine.stepPhysics = detail::StepHook{std::move(link)};
}

} // namespace

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<detail::WorldState>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
    if (auto link = link_.lock()) {
        link->world = nullptr;
    }
    state_.reset();
}

PhysicsWorld* PhysicsWorld::currentOrNull() {
    core::Engine* engine = core::Engine::currentOrNull();
    if (engine == nullptr) {
        return nullptr;
    }
    detail::StepHook* hook = hookOf(*engine);
    return hook != nullptr ? hook->link->world : nullptr;
}

PhysicsWorld& PhysicsWorld::current() {
    if (PhysicsWorld* world = currentOrNull()) {
        return *world;
    }
    core::Engine& engine = core::Engine::current();
    if (engine.stepPhysics && hookOf(engine) == nullptr) {
        throw std::logic_error("the engine's physics step hook is taken; attach the physics "
                               "world with PhysicsWorld::attach");
    }
    auto link = std::make_shared<detail::EngineLink>();
    link->owned = std::make_unique<PhysicsWorld>();
    PhysicsWorld& world = *link->owned;
    link->engine = &engine;
    link->world = &world;
    world.link_ = link;
    install(engine, std::move(link));
    world.adoptEnabledComponents(engine);
    return world;
}

void PhysicsWorld::attach(core::Engine& engine) {
    if (auto link = link_.lock(); link && link->owned.get() == this) {
        throw std::logic_error("a physics world the engine created can't be attached elsewhere");
    }
    detach();
    auto link = std::make_shared<detail::EngineLink>();
    link->engine = &engine;
    link->world = this;
    link_ = link;
    install(engine, std::move(link));
    adoptEnabledComponents(engine);
}

void PhysicsWorld::detach() {
    auto link = link_.lock();
    if (!link) {
        return;
    }
    link->world = nullptr;
    link_.reset();
    if (link->engine != nullptr) {
        detail::StepHook* hook = hookOf(*link->engine);
        if (hook != nullptr && hook->link == link) {
            link->engine->stepPhysics = nullptr;
        }
        auto* draw = link->engine->physicsStepsDone.target<detail::DrawHook>();
        if (draw != nullptr && draw->link.lock() == link) {
            link->engine->physicsStepsDone = nullptr;
        }
    }
}

core::Engine* PhysicsWorld::engine() const {
    auto link = link_.lock();
    return link ? link->engine : nullptr;
}

void PhysicsWorld::adoptEnabledComponents(core::Engine& engine) {
    // Adding what is already in is a no-op. Bodies first so that colliders find them (the
    // world sorts out any order, at some extra cost).
    core::World& world = engine.world();
    for (Rigidbody* body : world.findAll<Rigidbody>()) {
        if (body->isActiveAndEnabled()) {
            state_->addBody(*body);
        }
    }
    for (Collider* collider : world.findAll<Collider>()) {
        if (collider->isActiveAndEnabled()) {
            state_->addCollider(*collider);
        }
    }
    for (Joint* joint : world.findAll<Joint>()) {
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
