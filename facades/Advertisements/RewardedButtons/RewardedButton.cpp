/*
 * Ties a button's look and click to the availability of a rewarded video. On enabling, the present
 * state is applied directly and later changes arrive through the facade's events, which call the
 * two handlers a derived class supplies. A click goes out as a before-event, then as a request,
 * and the answer returns as the after-event.
 */
#include "facades/Advertisements/RewardedButtons/RewardedButton.h"

#include "engine/reflect/Reflect.h"
#include "facades/Advertisement.h"

namespace CorvaneTools::PomelManager::Advertisements::RewardedButtons {

using Handler = Core::Delegate<>;

CLIMB_REFLECT(RewardedButton) {
    type.base<engine::core::Component>()
        .abstract()
        .field("rewardedPlacement", &RewardedButton::rewardedPlacement)
        .field("OnClickBeforeRewarded", &RewardedButton::OnClickBeforeRewarded)
        .field("OnClickAfterRewarded", &RewardedButton::OnClickAfterRewarded)
        .method("OnClick", &RewardedButton::OnClick)
        .method("DebugOnRewardedVideoAvailable", &RewardedButton::DebugOnRewardedVideoAvailable)
        .method("DebugOnRewardedVideoNotAvailable",
                &RewardedButton::DebugOnRewardedVideoNotAvailable);
}

void RewardedButton::onEnable() {
    engine::object::Ref<Advertisement> facade = Advertisement::Instance();
    if (!facade) {
        OnRewardedVideoNotAvailable();
        return;
    }
    // The facade raises events on changes only, so the state already in force has to be applied by
    // hand.
    if (facade->IsRewardedVideoAvailable()) {
        OnRewardedVideoAvailable();
    } else {
        OnRewardedVideoNotAvailable();
    }
    facade->ProposeRewardedVideo(rewardedPlacement);
    if (!subscribedTo_) {
        facade->OnRewardedVideoAvailable.add(
            Handler(this, &RewardedButton::OnRewardedVideoAvailable));
        facade->OnRewardedVideoNotAvailable.add(
            Handler(this, &RewardedButton::OnRewardedVideoNotAvailable));
        // Remembered so that onDisable() removes the handlers from this same facade and a repeated
        // enable does not add them twice.
        subscribedTo_ = facade;
    }
}

void RewardedButton::onDisable() {
    // The facade may be gone at shutdown; a dead one holds no subscription.
    Advertisement* facade = subscribedTo_.get();
    subscribedTo_.reset();
    if (facade != nullptr) {
        facade->OnRewardedVideoAvailable.remove(
            Handler(this, &RewardedButton::OnRewardedVideoAvailable));
        facade->OnRewardedVideoNotAvailable.remove(
            Handler(this, &RewardedButton::OnRewardedVideoNotAvailable));
    }
}

void RewardedButton::OnClick() {
    OnClickBeforeRewarded.invoke();
    engine::object::Ref<Advertisement> facade = Advertisement::Instance();
    // Without a video the click ends here, and OnClickAfterRewarded is not raised.
    if (!facade || !facade->IsRewardedVideoAvailable()) {
        return;
    }
    // The button may be destroyed while the video plays; the outcome is then dropped.
    engine::object::Ref<RewardedButton> self(*this);
    facade->ShowRewardedVideo(rewardedPlacement, [self](bool granted) {
        if (RewardedButton* live = self.get()) {
            live->OnClickAfterRewarded.invoke(granted);
        }
    });
}

} // namespace CorvaneTools::PomelManager::Advertisements::RewardedButtons
