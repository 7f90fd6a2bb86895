/*
 * Declares the reflected settings of the button together with the state its two tweens need
 * between calls. The handles and spinValue_ are run-time state and are not registered for
 * reflection.
 */
#pragma once

#include "engine/object/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "facades/Advertisements/RewardedButtons/RewardedButton.h"
#include "facades/Advertisements/RewardedButtons/RotationDirections.h"

namespace CorvaneTools::PomelManager::Advertisements::RewardedButtons {

// A rewarded button that switches sprites with availability, spins its image in steps while no
// video is available, and can draw a countdown.
class RewardedButtonSwitchSprite : public RewardedButton {
public:
    CLIMB_REFLECTED(RewardedButtonSwitchSprite);

    engine::object::Ref<engine::ui::Button> button;
    engine::object::Ref<engine::ui::Image> image;
    engine::object::Ref<engine::ui::Sprite> spriteVideoAvailable;
    engine::object::Ref<engine::ui::Sprite> spriteVideoNotAvailable;
    bool rotateVideoNotAvailable = false;
    // Passed to the tween as the duration of one full turn, so a larger value turns more slowly.
    float rotateSpeed = 1;
    // Stops per full turn; zero or less means no spin is started.
    int rotateStep = 8;
    RotationDirections rotationDirection = RotationDirections::Right;
    engine::object::Ref<engine::ui::Image> imageProgression;
    // When set, each enable starts a countdown of autoProgressionDuration.
    bool autoProgression = false;
    float autoProgressionDuration = 3;

    engine::tween::TweenHandle rotateTweener;
    engine::tween::TweenHandle progressionTween;
    // True from ShowProgression until the component is disabled.
    bool showProgression = false;

    void OnRewardedVideoAvailable() override;
    void OnRewardedVideoNotAvailable() override;
    void ShowProgression();
    void StartProgression(float _duration);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void stopSpin();
    // Tween value in degrees before it is rounded down to a stop; a member because the tween both
    // reads and writes it.
    float spinValue_ = 0;
};

} // namespace CorvaneTools::PomelManager::Advertisements::RewardedButtons
