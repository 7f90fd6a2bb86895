#include "engine/physics/ConeTwistJoint.h"

#include <cmath>

namespace engine::physics {

void ConeTwistJoint::setSwingAxis(const math::Vector3& swingAxis) {
    swingAxis_ = swingAxis;
    frameChanged();
}

void ConeTwistJoint::setSwing1Limit(float degrees) {
    swing1Limit_ = std::fabs(degrees);
    limitsChanged();
}

void ConeTwistJoint::setSwing2Limit(float degrees) {
    swing2Limit_ = std::fabs(degrees);
    limitsChanged();
}

void ConeTwistJoint::setTwistLimit(float degrees) {
    twistLimit_ = std::fabs(degrees);
    limitsChanged();
}

void ConeTwistJoint::setLimits(float swing1Limit, float swing2Limit, float twistLimit) {
    swing1Limit_ = std::fabs(swing1Limit);
    swing2Limit_ = std::fabs(swing2Limit);
    twistLimit_ = std::fabs(twistLimit);
    limitsChanged();
}

detail::JointSpec ConeTwistJoint::spec() const {
    detail::JointSpec spec;
    spec.kind = detail::JointSpec::Kind::ConeTwist;
    spec.swing1Limit = swing1Limit_;
    spec.swing2Limit = swing2Limit_;
    spec.twistLimit = twistLimit_;
    spec.swingAxis = swingAxis_;
    return spec;
}

} // namespace engine::physics
