#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/reflect/EditorEvent.h"
#include "engine/reflect/Reflected.h"
#include "engine/vcam/BlendDefinition.h"
#include "engine/vcam/BlendSettings.h"
#include "engine/vcam/CameraBlend.h"
#include "engine/vcam/CameraState.h"
#include "engine/vcam/VirtualCamera.h"

#include <span>

namespace engine::render {
class Camera;
}

namespace engine::vcam {

// Drives the real camera on its scene object from the virtual cameras. Every frame, in its late
// step (after game code has moved the targets), it picks the highest-priority enabled virtual
// camera on an active object (ties: the one enabled last). When the pick changes it blends from
// the pose it is showing to the new camera, with the matching entry of `customBlends` or else
// `defaultBlend`; the first camera it ever shows is cut to. It then writes the resulting pose
// into its own transform and the lens into the render::Camera next to it (if any).
class CameraBrain : public core::Component {
public:
    CLIMB_REFLECTED(CameraBrain);

    // Late in the late step: after ordinary components, animators and particles.
    static constexpr int kExecutionOrder = 10000;

    CameraBrain() = default;
    ~CameraBrain() override;

    // Used for switches that no custom blend names.
    BlendDefinition defaultBlend{BlendStyle::EaseInOut, 1.0f};
    object::Ref<BlendSettings> customBlends;
    // False: blends, damping and noise run on game time (they slow down and pause with the
    // time scale). True: on unscaled frame time.
    bool ignoreTimeScale = false;
    // (from, to) each time a camera becomes the active one; `from` is null when none was
    // active. Runs after the switch is set up, so a listener may rewrite activeBlend().
    reflect::EditorEvent<VirtualCamera*, VirtualCamera*> cameraActivated;

    // The camera picked last (the one being blended to while blending); null when none.
    VirtualCamera* activeVirtualCamera() const;
    bool isBlending() const { return blending_; }
    // The running blend, null when not blending. Writable: see CameraBlend.
    CameraBlend* activeBlend() { return blending_ ? &blend_ : nullptr; }
    const CameraBlend* activeBlend() const { return blending_ ? &blend_ : nullptr; }
    // True for the active camera and both ends of the running blend.
    bool isLive(const VirtualCamera& camera) const;
    // The blend a switch between these cameras would use (`from` may be null).
    const BlendDefinition& blendFor(const VirtualCamera* from, const VirtualCamera& to) const;

    // The pose written last; meaningful once hasOutput().
    const CameraState& currentState() const { return state_; }
    bool hasOutput() const { return hasOutput_; }

    // Enabled brains on active objects, in the order they were enabled (process-wide).
    static std::span<CameraBrain* const> all();

protected:
    void onEnable() override;
    void onDisable() override;
    void onLateUpdate() override;

private:
    static VirtualCamera* pickCamera();
    void switchTo(VirtualCamera* from, VirtualCamera& to);
    void evaluate(float deltaTime);
    void writeOutput();

    object::Ref<VirtualCamera> active_;
    CameraBlend blend_;
    CameraState state_;
    bool blending_ = false;
    bool hasOutput_ = false;
    bool listed_ = false;
};

} // namespace engine::vcam
