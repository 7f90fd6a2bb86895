/*
 * Computes a virtual camera's pose on demand and keeps the list of enabled cameras that brains
 * choose from. An update places the camera from its follow target, aims it from the resulting
 * position, stores that in the transform, and only then adds shake to the separate `state_`. The
 * next update reads the transform back as its starting point, so damping works from the unshaken
 * pose. The frame number of the last update decides whether motion continues or snaps.
 */
#include "engine/vcam/VirtualCamera.h"

#include "engine/math/MathUtil.h"
#include "engine/reflect/Reflect.h"
#include "engine/time/Time.h"
#include "engine/vcam/CameraBrain.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::vcam {

using math::Quaternion;
using math::Vector3;

namespace {

std::vector<VirtualCamera*>& registry() {
    static std::vector<VirtualCamera*> cameras;
    return cameras;
}

// Shared by all cameras and raised before use, so the first stamp given out is 1 and no two
// enables share one.
std::uint64_t g_lastActivation = 0;

// ln(0.01): a damped axis keeps exp(kLnResidual * dt / damping) of its gap, so after `damping`
// seconds 1% of it is left.
const float kLnResidual = std::log(0.01f);

} // namespace

VirtualCamera::~VirtualCamera() {
    onDisable();
}

std::span<VirtualCamera* const> VirtualCamera::all() {
    return registry();
}

void VirtualCamera::onEnable() {
    activationStamp_ = ++g_lastActivation;
    if (!listed_) {
        registry().push_back(this);
        listed_ = true;
    }
}

void VirtualCamera::onDisable() {
    if (listed_) {
        std::erase(registry(), this);
        listed_ = false;
    }
}

bool VirtualCamera::isLive() const {
    for (const CameraBrain* brain : CameraBrain::all()) {
        if (brain->isLive(*this)) {
            return true;
        }
    }
    return false;
}

// The first brain to ask in a frame sets the step; later ones get the same pose and their
// `deltaTime` is ignored, so damping and noise advance once.
const CameraState& VirtualCamera::updateForFrame(float deltaTime) {
    if (hasState_ && lastUpdateFrame_ == time::Time::frameCount()) {
        return state_;
    }
    return updateState(deltaTime);
}

const CameraState& VirtualCamera::updateState(float deltaTime) {
    const std::uint64_t frame = time::Time::frameCount();
    // After an update in frame 10, one in frame 11 continues and one in frame 12 snaps to the
    // wanted position. `hasState_` is needed because `lastUpdateFrame_` starts at 0, which would
    // make a first update in frame 0 or 1 look like a continuation.
    const bool continuing = hasState_ && frame <= lastUpdateFrame_ + 1;
    core::Transform& own = transform();
    Vector3 position = own.position();
    Quaternion rotation = own.rotation();

    if (follow) {
        const Vector3 framed = follow->position() + body.targetOffset;
        // Uses the rotation from before this update's aim. Unrotated, with distance 10, no camera
        // offset and the framed point at (0, 1, 0), this gives (0, 1, -10).
        const Vector3 wanted =
            framed + rotation * (body.cameraOffset + Vector3(0.0f, 0.0f, -body.cameraDistance));
        position = continuing ? dampedPosition(position, wanted, rotation, deltaTime) : wanted;
    }
    if (lookAt) {
        const Vector3 direction = lookAt->position() + lookAtOffset - position;
        // With the camera practically on the point there is no direction to look in, so the old
        // rotation stays. The limit is on the squared length, so it means a distance of 1e-6.
        if (Vector3::dot(direction, direction) > 1e-12f) {
            rotation = Quaternion::lookRotation(direction, Vector3::up);
        }
    }
    if (follow || lookAt) {
        own.setPositionAndRotation(position, rotation);
    }

    // Noise time runs on even without a profile or with zero amplitude, so a shake switched back
    // on resumes further along the noise.
    if (noise.frequencyGain != 0.0f) {
        noiseTime_ += deltaTime * noise.frequencyGain;
    }
    state_ = CameraState{position, rotation, lens};
    addNoise(state_);
    hasState_ = true;
    lastUpdateFrame_ = frame;
    return state_;
}

// Measures the gap along the camera's own axes, shrinks it per axis and turns it back to world
// axes. With damping 0.5 and a step of 0.25, a tenth of the gap remains, so a gap of 10 moves by
// 9. An axis without damping keeps its full gap and lands on the target; a negative step counts as
// 0 and moves no damped axis.
Vector3 VirtualCamera::dampedPosition(const Vector3& from, const Vector3& to,
                                      const Quaternion& rotation, float deltaTime) const {
    Vector3 gap = rotation.inverse() * (to - from);
    for (int axis = 0; axis < 3; ++axis) {
        const float damping = body.damping[axis];
        if (damping > 0.0f) {
            gap[axis] *= 1.0f - std::exp(kLnResidual * std::max(deltaTime, 0.0f) / damping);
        }
    }
    return from + rotation * gap;
}

void VirtualCamera::addNoise(CameraState& state) const {
    if (!noise.profile || noise.amplitudeGain == 0.0f) {
        return;
    }
    Vector3 positionOffset;
    Vector3 rotationOffset;
    noise.profile->sample(noiseTime_, noise.seed, positionOffset, rotationOffset);
    // Must come before the rotation changes, so that the offset follows the unshaken camera axes.
    state.position += state.rotation * (positionOffset * noise.amplitudeGain);
    // Multiplying on the right applies the shake about the camera's own axes instead of the
    // world's.
    state.rotation = state.rotation * Quaternion::euler(rotationOffset * noise.amplitudeGain);
}

CLIMB_REFLECT(FramingBody) {
    type.field("cameraDistance", &FramingBody::cameraDistance)
        .field("targetOffset", &FramingBody::targetOffset)
        .field("cameraOffset", &FramingBody::cameraOffset)
        .field("damping", &FramingBody::damping);
}

CLIMB_REFLECT(CameraNoise) {
    type.field("profile", &CameraNoise::profile)
        .field("amplitudeGain", &CameraNoise::amplitudeGain)
        .field("frequencyGain", &CameraNoise::frequencyGain)
        .field("seed", &CameraNoise::seed);
}

CLIMB_REFLECT(VirtualCamera) {
    type.base<core::Component>()
        .field("priority", &VirtualCamera::priority)
        .field("follow", &VirtualCamera::follow)
        .field("lookAt", &VirtualCamera::lookAt)
        .field("lookAtOffset", &VirtualCamera::lookAtOffset)
        .field("lens", &VirtualCamera::lens)
        .field("body", &VirtualCamera::body)
        .field("noise", &VirtualCamera::noise);
}

} // namespace engine::vcam
