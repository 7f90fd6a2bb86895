#pragma once

#include "engine/object/Ref.h"
#include "engine/vcam/BlendDefinition.h"
#include "engine/vcam/CameraState.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine::vcam {

// A running blend from an outgoing pose (camera A) to an incoming camera (B). Its clock is
// open: code may rewrite `timeInBlend` (to jump) and `duration` (to lengthen or shorten the
// blend) at any time; the brain reads both every frame.
class CameraBlend {
public:
    // Seconds since the blend started. The brain adds each frame's time after the first.
    float timeInBlend = 0.0f;
    // Seconds the whole blend lasts.
    float duration = 0.0f;

    // Blends within this many seconds of their end count as complete, so frame times summed
    // in floats still end a blend on the frame its duration names.
    static constexpr float kEndTolerance = 1e-4f;

    // The outgoing camera; null when the blend starts from a frozen pose (it interrupted
    // another blend, or no camera was shown before) or once the camera is gone. A's pose
    // follows the camera while it stays enabled and freezes when it is disabled.
    VirtualCamera* camA() const { return camA_.get(); }
    // The incoming camera; null only once it is gone.
    VirtualCamera* camB() const { return camB_.get(); }
    const BlendDefinition& definition() const { return definition_; }

    bool isComplete() const { return timeInBlend >= duration - kEndTolerance; }
    // Share of the duration elapsed, in [0, 1]; 1 when complete.
    float progress() const;
    // Weight of camera B per the blend's curve at the current progress; 1 when complete.
    float weight() const;

    // Poses of both ends as of the last frame.
    const CameraState& stateA() const { return stateA_; }
    const CameraState& stateB() const { return stateB_; }
    // The blended pose of the two ends at the current weight.
    CameraState blendedState() const { return CameraState::blend(stateA_, stateB_, weight()); }

private:
    friend class CameraBrain;

    object::Ref<VirtualCamera> camA_;
    object::Ref<VirtualCamera> camB_;
    BlendDefinition definition_;
    CameraState stateA_;
    CameraState stateB_;
    bool startedThisFrame_ = false;
};

} // namespace engine::vcam
