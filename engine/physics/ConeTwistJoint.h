#pragma once

#include "engine/physics/Joint.h"

namespace engine::physics {

// A ball joint for limbs: `axis` (the twist axis) may swing inside an elliptic cone and twist
// about itself. swing1 is the rotation about `swingAxis`, swing2 the rotation about the axis
// normal to both; limits are in degrees either way from the pose at connection.
class ConeTwistJoint : public Joint {
public:
    CLIMB_REFLECTED(ConeTwistJoint);

    ConeTwistJoint() = default;

    const math::Vector3& swingAxis() const { return swingAxis_; }
    void setSwingAxis(const math::Vector3& swingAxis);

    float swing1Limit() const { return swing1Limit_; }
    void setSwing1Limit(float degrees);
    float swing2Limit() const { return swing2Limit_; }
    void setSwing2Limit(float degrees);
    float twistLimit() const { return twistLimit_; }
    void setTwistLimit(float degrees);
    void setLimits(float swing1Limit, float swing2Limit, float twistLimit);

protected:
    detail::JointDesc desc() const override;

private:
    math::Vector3 swingAxis_{0.0f, 1.0f, 0.0f};
    float swing1Limit_ = 45.0f;
    float swing2Limit_ = 45.0f;
    float twistLimit_ = 20.0f;
};

} // namespace engine::physics
