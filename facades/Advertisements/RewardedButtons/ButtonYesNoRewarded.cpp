/*
 * Locks the "no" answer when the pair is enabled and relays its clicks to editor-bound events.
 * onEnable() hides the group and schedules a delayed call, which starts the fade and unlocks the
 * group; onDisable() cancels whichever of the two is still running. The click methods pass the
 * click on and do not request a video themselves.
 */
#include "facades/Advertisements/RewardedButtons/ButtonYesNoRewarded.h"

#include "engine/reflect/Reflect.h"
#include "engine/tween/Tweens.h"

namespace CorvaneTools::PomelManager::Advertisements::RewardedButtons {

using engine::tween::Tweens;

CLIMB_REFLECT(ButtonYesNoRewarded) {
    using B = ButtonYesNoRewarded;
    type.base<engine::core::Component>()
        .field("noButtonCanvasGroup", &B::noButtonCanvasGroup)
        .field("noButtonDelay", &B::noButtonDelay)
        .field("OnNo", &B::OnNo)
        .field("OnYesBeforeRewarded", &B::OnYesBeforeRewarded)
        .field("OnYesAfterRewarded", &B::OnYesAfterRewarded)
        .method("OnClickNo", &B::OnClickNo)
        .method("OnClickYesBeforeRewarded", &B::OnClickYesBeforeRewarded)
        .method("OnClickYesAfterRewarded", &B::OnClickYesAfterRewarded, {"_value"});
}

void ButtonYesNoRewarded::killTweens() {
    if (delay_) {
        Tweens::manager().kill(delay_);
    }
    if (fade_) {
        Tweens::manager().kill(fade_);
    }
    // Emptied handles make a repeated call do nothing.
    delay_ = {};
    fade_ = {};
}

void ButtonYesNoRewarded::onEnable() {
    engine::ui::CanvasGroup* group = noButtonCanvasGroup.get();
    if (group == nullptr) {
        return;
    }
    // A pair enabled again restarts its delay; an earlier one must not unlock it early.
    killTweens();
    group->setAlpha(0);
    group->setInteractable(false);
    group->setBlocksRaycasts(false);
    engine::object::Ref<engine::ui::CanvasGroup> target(*group);
    delay_ = Tweens::manager()
                 .delayedCall(
                     noButtonDelay,
                     [this, target] {
                         // The delay has fired, so its handle is dropped and killTweens() has just
                         // the fade left to stop.
                         delay_ = {};
                         engine::ui::CanvasGroup* live = target.get();
                         if (live == nullptr) {
                             return;
                         }
                         // Unlocking does not wait for the fade: with the default delay the button
                         // accepts clicks at 1 second and is fully opaque at 1.25.
                         fade_ = Tweens::fade(*live, 1.0f, kFadeDuration).realTime();
                         live->setInteractable(true);
                         live->setBlocksRaycasts(true);
                     },
                     true)
                 .target(Tweens::targetOf(*this));
}

void ButtonYesNoRewarded::onDisable() {
    killTweens();
}

void ButtonYesNoRewarded::OnClickNo() {
    OnNo.invoke();
}

void ButtonYesNoRewarded::OnClickYesBeforeRewarded() {
    OnYesBeforeRewarded.invoke();
}

void ButtonYesNoRewarded::OnClickYesAfterRewarded(bool _value) {
    OnYesAfterRewarded.invoke(_value);
}

} // namespace CorvaneTools::PomelManager::Advertisements::RewardedButtons
