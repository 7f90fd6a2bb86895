/*
 * Stores the swing and twist limits in degrees and describes them for the simulation. Limit
 * changes go through limitsChanged(), while a new swing axis goes through frameChanged(), which
 * takes a new rest pose.
 */
#include "engine/physics/ConeTwistJoint.h"

#include <cmath>

namespace engine::physics {

void ConeTwistJoint::setSwingAxis(const math::Vector3& swingAxis) {
    swingAxis_ = swingAxis;
    frameChanged();
}

void ConeTwistJoint::setSwing1Limit(float degrees) {
    // A limit applies equally both ways, so the sign is dropped: -30 is stored as 30.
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

// Sends one notification for all three values.
void ConeTwistJoint::setLimits(float swing1Limit, float swing2Limit, float twistLimit) {
    swing1Limit_ = std::fabs(swing1Limit);
    swing2Limit_ = std::fabs(swing2Limit);
    twistLimit_ = std::fabs(twistLimit);
    limitsChanged();
}

detail::JointDesc ConeTwistJoint::desc() const {
    detail::JointDesc desc;
    desc.kind = detail::JointDesc::Kind::ConeTwist;
    desc.swing1Limit = swing1Limit_;
    desc.swing2Limit = swing2Limit_;
    desc.twistLimit = twistLimit_;
    desc.swingAxis = swingAxis_;
    return desc;
}

} // namespace engine::physics
