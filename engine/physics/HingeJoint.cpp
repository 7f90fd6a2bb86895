#include "engine/physics/HingeJoint.h"

#include <algorithm>

namespace engine::physics {

void HingeJoint::setUseLimits(bool useLimits) {
    useLimits_ = useLimits;
    limitsChanged();
}

void HingeJoint::setLimits(float minAngle, float maxAngle) {
    minAngle_ = std::min(minAngle, maxAngle);
    maxAngle_ = std::max(minAngle, maxAngle);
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
