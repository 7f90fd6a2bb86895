/*
 * Ties a joint component's life to the simulation and sorts its changes into two kinds: limits,
 * applied to the existing connection, and frame changes, which rebuild it from the current poses.
 * Outside a world both do nothing.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldState.h"

namespace engine::physics {

Joint::~Joint() {
    if (world_ != nullptr) {
        world_->state().removeJoint(*this);
    }
}

void Joint::onEnable() {
    PhysicsWorld::current().state().addJoint(*this);
}

void Joint::onDisable() {
    if (world_ != nullptr) {
        world_->state().removeJoint(*this);
    }
}

void Joint::setConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    frameChanged();
}

void Joint::setAnchor(const math::Vector3& anchor) {
    anchor_ = anchor;
    frameChanged();
}

void Joint::setAxis(const math::Vector3& axis) {
    axis_ = axis;
    frameChanged();
}

void Joint::setEnableCollision(bool enable) {
    // Setting the same value must not reach frameChanged(), or the joint would lose its stored
    // relative pose.
    if (enableCollision_ != enable) {
        enableCollision_ = enable;
        frameChanged();
    }
}

bool Joint::isConnected() const {
    // A record alone isn't enough: an enabled joint may still be waiting for a body.
    return record_ != nullptr && record_->constraint != nullptr;
}

void Joint::limitsChanged() {
    if (world_ != nullptr) {
        world_->state().jointLimitsChanged(*this);
    }
}

void Joint::frameChanged() {
    if (world_ != nullptr) {
        world_->state().jointFrameChanged(*this);
    }
}

} // namespace engine::physics
