/*
 * Chooses one virtual camera per frame and turns it into the pose of the real camera. The late
 * step runs in a fixed order: pick from the enabled cameras, set up a cut or blend if the pick
 * changed, evaluate the cameras involved, then write the result out. `state_` carries the shown
 * pose from frame to frame, so a new blend can start from it when there is no single outgoing
 * camera. `blend_` is kept between blends and counts only while `blending_` is set.
 */
#include "engine/vcam/CameraBrain.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/vcam/VirtualCamera.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace engine::vcam {

namespace {

std::vector<CameraBrain*>& registry() {
    static std::vector<CameraBrain*> brains;
    return brains;
}

} // namespace

// Unlists the brain even if it was never disabled; `listed_` makes a second call harmless, and
// without this the registry would keep a dangling pointer.
CameraBrain::~CameraBrain() {
    onDisable();
}

std::span<CameraBrain* const> CameraBrain::all() {
    return registry();
}

void CameraBrain::onEnable() {
    if (!listed_) {
        registry().push_back(this);
        listed_ = true;
    }
}

void CameraBrain::onDisable() {
    if (listed_) {
        // Erasing shifts the later entries down, which keeps the enable order that all() promises.
        std::erase(registry(), this);
        listed_ = false;
    }
}

VirtualCamera* CameraBrain::activeVirtualCamera() const {
    return active_.get();
}

bool CameraBrain::isLive(const VirtualCamera& camera) const {
    if (active_.get() == &camera) {
        return true;
    }
    return blending_ && (blend_.camA() == &camera || blend_.camB() == &camera);
}

// Returns a reference to the entry found or to `defaultBlend`, not a copy. switchTo is done with
// it before it runs listeners, which might change either.
const BlendDefinition& CameraBrain::blendFor(const VirtualCamera* from,
                                             const VirtualCamera& to) const {
    if (customBlends) {
        const std::string_view fromName =
            from != nullptr ? std::string_view(from->sceneObject().name()) : std::string_view();
        if (const BlendDefinition* custom = customBlends->find(fromName, to.sceneObject().name())) {
            return *custom;
        }
    }
    return defaultBlend;
}

// One pass over the enabled cameras, null when there are none. With priority and stamp pairs (10,
// 3), (10, 5) and (5, 9), the second wins: priority decides first, and the later stamp breaks the
// tie.
VirtualCamera* CameraBrain::pickCamera() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : VirtualCamera::all()) {
        if (best == nullptr || camera->priority > best->priority ||
            (camera->priority == best->priority &&
             camera->activationStamp() > best->activationStamp())) {
            best = camera;
        }
    }
    return best;
}

void CameraBrain::onLateUpdate() {
    const float deltaTime =
        ignoreTimeScale ? time::Time::unscaledDeltaTime() : time::Time::deltaTime();
    VirtualCamera* picked = pickCamera();
    VirtualCamera* current = active_.get();
    if (picked != current) {
        if (picked != nullptr) {
            switchTo(current, *picked);
        } else {
            // Nothing to show: keep the last pose until a camera turns up.
            active_.reset();
            blending_ = false;
        }
    }
    // Tests the member again instead of relying on `picked`, because switchTo has run listeners in
    // between.
    if (!active_) {
        return;
    }
    evaluate(deltaTime);
    writeOutput();
}

void CameraBrain::switchTo(VirtualCamera* from, VirtualCamera& to) {
    const BlendDefinition& definition = blendFor(from, to);
    // `hasOutput_` stays set after the first pose, so a camera that turns up after a spell with
    // none still blends, from the pose kept in `state_`.
    if (!hasOutput_ || definition.isCut()) {
        blending_ = false;
    } else {
        // Assigning into the kept definition reuses its curve's storage.
        blend_.definition_ = definition;
        blend_.duration = definition.duration;
        blend_.timeInBlend = 0.0f;
        blend_.startedThisFrame_ = true;
        blend_.camB_ = &to;
        if (blending_ || from == nullptr) {
            // Interrupting a blend: start from what is on screen now.
            blend_.camA_.reset();
            blend_.stateA_ = state_;
        } else {
            blend_.camA_ = from;
            blend_.stateA_ = from->hasState_ ? from->state_ : state_;
        }
        blending_ = true;
    }
    // Set before the event so that listeners already see the new camera as active and can reach
    // its blend.
    active_ = &to;
    cameraActivated.invoke(from, &to);
}

void CameraBrain::evaluate(float deltaTime) {
    VirtualCamera& incoming = *active_;
    if (!blending_) {
        state_ = incoming.updateForFrame(deltaTime);
        hasOutput_ = true;
        return;
    }
    VirtualCamera* outgoing = blend_.camA();
    if (outgoing != nullptr && outgoing->isActiveAndEnabled()) {
        blend_.stateA_ = outgoing->updateForFrame(deltaTime);
    }
    blend_.stateB_ = incoming.updateForFrame(deltaTime);
    // The frame that starts a blend shows it at time 0. With a duration of 1 and steps of 0.25,
    // the frames sit at 0, 0.25, 0.5 and 0.75, and the fifth completes it.
    if (!blend_.startedThisFrame_) {
        blend_.timeInBlend += deltaTime;
    }
    blend_.startedThisFrame_ = false;
    if (blend_.isComplete()) {
        blending_ = false;
        // Takes B's pose as it is, so the blend ends exactly on the incoming camera whatever value
        // its curve ends with.
        state_ = blend_.stateB_;
    } else {
        state_ = blend_.blendedState();
    }
    hasOutput_ = true;
}

void CameraBrain::writeOutput() {
    transform().setPositionAndRotation(state_.position, state_.rotation);
    if (render::Camera* camera = getComponent<render::Camera>()) {
        camera->fieldOfView = state_.lens.fieldOfView;
        camera->nearClipPlane = state_.lens.nearClipPlane;
        camera->farClipPlane = state_.lens.farClipPlane;
    }
}

// Lists the settings and the event only; the running blend and the shown pose are runtime state
// and stay out.
CLIMB_REFLECT(CameraBrain) {
    type.base<core::Component>()
        .field("defaultBlend", &CameraBrain::defaultBlend)
        .field("customBlends", &CameraBrain::customBlends)
        .field("ignoreTimeScale", &CameraBrain::ignoreTimeScale)
        .field("cameraActivated", &CameraBrain::cameraActivated);
}

} // namespace engine::vcam
