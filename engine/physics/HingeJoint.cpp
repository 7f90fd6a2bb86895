/*
 * Keeps the hinge's angle range and its on/off switch, and notifies the joint base of each change.
 */
#include "engine/physics/HingeJoint.h"

namespace engine::physics {

void HingeJoint::setUseLimits(bool useLimits) {
    useLimits_ = useLimits;
    limitsChanged();
}

void HingeJoint::setMinAngle(float minAngle) {
    minAngle_ = minAngle;
    limitsChanged();
}

void HingeJoint::setMaxAngle(float maxAngle) {
    maxAngle_ = maxAngle;
    limitsChanged();
}

// Stores both ends before notifying. Going from [0, 10] to [20, 40] through setMinAngle() first
// would briefly give [20, 10], which leaves the hinge free.
void HingeJoint::setLimits(float minAngle, float maxAngle) {
    minAngle_ = minAngle;
    maxAngle_ = maxAngle;
    limitsChanged();
}

detail::JointDesc HingeJoint::desc() const {
    detail::JointDesc desc;
    desc.kind = detail::JointDesc::Kind::Hinge;
    desc.useLimits = useLimits_;
    desc.minAngle = minAngle_;
    desc.maxAngle = maxAngle_;
    return desc;
}

} // namespace engine::physics
