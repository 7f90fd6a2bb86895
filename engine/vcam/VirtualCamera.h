#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflected.h"
#include "engine/vcam/CameraNoise.h"
#include "engine/vcam/CameraState.h"
#include "engine/vcam/FramingBody.h"
#include "engine/vcam/LensSettings.h"

#include <cstdint>
#include <span>

namespace engine::vcam {

class CameraBrain;

// A camera pose the game can switch to. It draws nothing: a CameraBrain on the real camera
// shows the highest-priority enabled virtual camera on an active object, blending between them
// when the choice changes.
//
// Each frame it is shown, the camera computes its pose: the body places it behind its follow
// target (when set), the aim turns it towards its look-at target (when set; otherwise it keeps
// its own rotation), and its own transform is moved to that pose. Noise is then added on top
// for the brain only; the transform never carries the shake.
class VirtualCamera : public core::Component {
public:
    CLIMB_REFLECTED(VirtualCamera);

    VirtualCamera() = default;
    ~VirtualCamera() override;

    // Higher wins; among equals the camera enabled last wins.
    int priority = 0;
    object::Ref<core::Transform> follow;
    object::Ref<core::Transform> lookAt;
    // World offset of the point looked at from the look-at target's position.
    math::Vector3 lookAtOffset;
    LensSettings lens;
    FramingBody body;
    CameraNoise noise;

    // True while an enabled brain shows this camera: its active camera or either end of its
    // running blend.
    bool isLive() const;

    // The pose computed by the last update, noise included.
    const CameraState& state() const { return state_; }
    // Advances the camera by `deltaTime` seconds and computes its pose. Damping carries on from
    // the previous update when that was in this frame or the one before; otherwise the camera
    // starts where it should be. Brains call it for the cameras they show.
    const CameraState& updateState(float deltaTime);
    // Seconds of noise time so far (frame times scaled by the frequency gain).
    float noiseTime() const { return noiseTime_; }

    // Increases each time the camera is enabled on an active object; breaks priority ties.
    std::uint64_t activationStamp() const { return activationStamp_; }

    // Enabled virtual cameras on active objects, in the order they were enabled. Process-wide:
    // one world runs at a time.
    static std::span<VirtualCamera* const> all();

protected:
    bool receivesFrameSteps() const override { return false; }
    void onEnable() override;
    void onDisable() override;

private:
    friend class CameraBrain;

    // updateState, at most once per frame however many brains show the camera.
    const CameraState& updateForFrame(float deltaTime);
    math::Vector3 dampedPosition(const math::Vector3& from, const math::Vector3& to,
                                 const math::Quaternion& rotation, float deltaTime) const;
    void addNoise(CameraState& state) const;

    CameraState state_;
    float noiseTime_ = 0.0f;
    std::uint64_t activationStamp_ = 0;
    std::uint64_t lastUpdateFrame_ = 0;
    bool hasState_ = false;
    bool listed_ = false;
};

} // namespace engine::vcam
