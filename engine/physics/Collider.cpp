/*
 * Connects a collision shape's component life to the simulation. Enabling joins the current world,
 * and world_ is then the test for being inside one: while it is null, setters only store their
 * value.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldState.h"

namespace engine::physics {

Collider::~Collider() {
    // Only reached in the simulation when no disable step ran; no callbacks from here.
    if (world_ != nullptr) {
        world_->state().removeCollider(*this, false);
    }
}

void Collider::onEnable() {
    PhysicsWorld::current().state().addCollider(*this);
}

void Collider::onDisable() {
    if (world_ != nullptr) {
        // Passing true lets the pairs that end here report to listeners; the destructor passes
        // false.
        world_->state().removeCollider(*this, true);
    }
}

void Collider::setTrigger(bool trigger) {
    if (trigger_ == trigger) {
        return;
    }
    trigger_ = trigger;
    if (world_ != nullptr) {
        world_->state().colliderTriggerChanged(*this);
    }
}

void Collider::setCenter(const math::Vector3& center) {
    center_ = center;
    shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    return record_ != nullptr && record_->body != nullptr ? record_->body->owner : nullptr;
}

void Collider::shapeChanged() {
    if (world_ != nullptr) {
        world_->state().colliderShapeChanged(*this);
    }
}

detail::ShapeDesc Collider::desc() const {
    detail::ShapeDesc built = shape();
    // Set after shape() returns, since the overrides fill in only kind and dimensions.
    built.center = center_;
    return built;
}

} // namespace engine::physics
