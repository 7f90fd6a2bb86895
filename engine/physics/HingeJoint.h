#pragma once

#include "engine/physics/Joint.h"

namespace engine::physics {

// One rotational degree of freedom about `axis`, optionally limited to [minAngle, maxAngle]
// degrees from the pose at connection (a minimum above the maximum leaves it free).
class HingeJoint : public Joint {
public:
    CLIMB_REFLECTED(HingeJoint);

    HingeJoint() = default;

    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool useLimits);
    float minAngle() const { return minAngle_; }
    void setMinAngle(float minAngle);
    float maxAngle() const { return maxAngle_; }
    void setMaxAngle(float maxAngle);
    void setLimits(float minAngle, float maxAngle);

protected:
    detail::JointDesc desc() const override;

private:
    bool useLimits_ = false;
    float minAngle_ = 0.0f;
    float maxAngle_ = 0.0f;
};

} // namespace engine::physics
