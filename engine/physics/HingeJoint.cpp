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

void HingeJoint::setLimits(float minAngle, float maxAngle) {
    minAngle_ = minAngle;
    maxAngle_ = maxAngle;
    limitsChanged();
}

detail::JointSpec HingeJoint::spec() const {
    detail::JointSpec spec;
    spec.kind = detail::JointSpec::Kind::Hinge;
    spec.useLimits = useLimits_;
    spec.minAngle = minAngle_;
    spec.maxAngle = maxAngle_;
    return spec;
}

} // namespace engine::physics
