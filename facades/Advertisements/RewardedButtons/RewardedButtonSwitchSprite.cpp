/*
 * Keeps a button in step with rewarded-video availability and drives two separate tweens: a
 * stepped spin of the image and a linear drain of a progress image's fill. The availability
 * callbacks swap the sprite, set whether the button can be pressed, and stop or start the spin.
 * StartProgression starts the drain, either from a caller or from onEnable. Each tween is held in
 * its own handle, so a restart can kill the running one first and onDisable can end both.
 */
#include "facades/Advertisements/RewardedButtons/RewardedButtonSwitchSprite.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tweens.h"

#include <cmath>

namespace CorvaneTools::PomelManager::Advertisements::RewardedButtons {

using engine::tween::Tweens;

CLIMB_REFLECT(RewardedButtonSwitchSprite) {
    using R = RewardedButtonSwitchSprite;
    type.base<RewardedButton>()
        .field("button", &R::button)
        .field("image", &R::image)
        .field("spriteVideoAvailable", &R::spriteVideoAvailable)
        .field("spriteVideoNotAvailable", &R::spriteVideoNotAvailable)
        .field("rotateVideoNotAvailable", &R::rotateVideoNotAvailable)
        .field("rotateSpeed", &R::rotateSpeed)
        .field("rotateStep", &R::rotateStep)
        .field("rotationDirection", &R::rotationDirection)
        .field("imageProgression", &R::imageProgression)
        .field("autoProgression", &R::autoProgression)
        .field("autoProgressionDuration", &R::autoProgressionDuration)
        .method("ShowProgression", &R::ShowProgression)
        .method("StartProgression", &R::StartProgression, {"_duration"});
}

// Clearing the handle after the kill leaves nothing for a second call to do, so callers need not
// check whether a spin is running.
void RewardedButtonSwitchSprite::stopSpin() {
    if (rotateTweener) {
        Tweens::manager().kill(rotateTweener);
    }
    rotateTweener = {};
}

void RewardedButtonSwitchSprite::OnRewardedVideoAvailable() {
    if (engine::ui::Image* picture = image.get()) {
        picture->setSprite(spriteVideoAvailable);
        // A spin can leave the image at any step angle, so the available sprite is put upright
        // again.
        picture->transform().setLocalRotation(engine::math::Quaternion::identity);
    }
    if (engine::ui::Button* control = button.get()) {
        control->setInteractable(true);
    }
    stopSpin();
}

void RewardedButtonSwitchSprite::OnRewardedVideoNotAvailable() {
    engine::ui::Image* picture = image.get();
    if (picture != nullptr) {
        picture->setSprite(spriteVideoNotAvailable);
    }
    if (engine::ui::Button* control = button.get()) {
        control->setInteractable(false);
    }
    // A step count of zero would divide by zero below, and a negative one would give a negative
    // step angle.
    if (!rotateVideoNotAvailable || picture == nullptr || rotateStep <= 0) {
        return;
    }
    stopSpin();
    // rotateStep counts the stops in one turn: 8 gives 45 degrees per stop.
    const float stepAngle = 360.0f / static_cast<float>(rotateStep);
    const float end = rotationDirection == RotationDirections::Right ? 360.0f : -360.0f;
    engine::core::Transform* spun = &picture->transform();
    // The tween takes its start from the getter, so this must be 0 again before each new spin.
    spinValue_ = 0;
    rotateTweener =
        Tweens::manager()
            .to<float>([this] { return spinValue_; },
                       [this, spun, stepAngle](float value) {
                           spinValue_ = value;
                           // floor holds the image at a stop until the next one is reached: with
                           // 45-degree steps, 100 gives 45 * 2 = 90. Negative values round away
                           // from zero, so a Left spin at -10 already shows -45.
                           const float angle = stepAngle * std::floor(value / stepAngle);
                           spun->setLocalRotation(engine::math::Quaternion::euler(0, 0, angle));
                       },
                       end, rotateSpeed)
            .ease(engine::tween::Ease::Linear)
            .loops(engine::tween::kInfiniteLoops, engine::tween::LoopType::Incremental)
            .target(Tweens::targetOf(*picture));
}

void RewardedButtonSwitchSprite::ShowProgression() {
    // Set even when there is no progress image; if this runs before the component is enabled,
    // onEnable sees the flag and leaves the image visible.
    showProgression = true;
    if (engine::ui::Image* progress = imageProgression.get()) {
        progress->sceneObject().setActive(true);
    }
}

void RewardedButtonSwitchSprite::StartProgression(float _duration) {
    ShowProgression();
    engine::ui::Image* progress = imageProgression.get();
    if (progress == nullptr) {
        return;
    }
    // The getter below reads the current fill as the starting value, so the image has to be full
    // first for the drain to run from 1 to 0.
    progress->setFillAmount(1);
    if (progressionTween) {
        Tweens::manager().kill(progressionTween);
    }
    progressionTween =
        Tweens::manager()
            .to<float>([progress] { return progress->fillAmount(); },
                       [progress](float fill) { progress->setFillAmount(fill); }, 0.0f, _duration)
            .ease(engine::tween::Ease::Linear)
            .target(Tweens::targetOf(*progress));
}

void RewardedButtonSwitchSprite::onEnable() {
    RewardedButton::onEnable();
    // The image is hidden before auto progression is considered, because StartProgression shows it
    // again.
    if (!showProgression) {
        if (engine::ui::Image* progress = imageProgression.get()) {
            progress->sceneObject().setActive(false);
        }
    }
    if (autoProgression) {
        StartProgression(autoProgressionDuration);
    }
}

void RewardedButtonSwitchSprite::onDisable() {
    RewardedButton::onDisable();
    // The spin writes into this component: it must not outlive it. Enabling again re-reads
    // the availability and spins again if needed.
    stopSpin();
    // Without this the next enable would leave the progress image visible although no countdown
    // was asked for.
    showProgression = false;
    if (progressionTween) {
        Tweens::manager().kill(progressionTween);
    }
    progressionTween = {};
}

} // namespace CorvaneTools::PomelManager::Advertisements::RewardedButtons
