#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/reflect/EditorEvent.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/CanvasGroup.h"
#include "facades/Advertisements/RewardedButtons/ClickAfterRewardedEvent.h"

namespace CorvaneTools::PomelManager::Advertisements::RewardedButtons {

// A yes/no pair in front of a rewarded offer: the "no" button stays invisible and unpressable
// for noButtonDelay seconds of real time after the pair is enabled, so that the player sees
// the offer first.
class ButtonYesNoRewarded : public engine::core::Component {
public:
    CLIMB_REFLECTED(ButtonYesNoRewarded);

    static constexpr float kFadeDuration = 0.25f;

    engine::object::Ref<engine::ui::CanvasGroup> noButtonCanvasGroup;
    float noButtonDelay = 1;
    engine::reflect::EditorEvent<> OnNo;
    engine::reflect::EditorEvent<> OnYesBeforeRewarded;
    ClickAfterRewardedEvent OnYesAfterRewarded;

    void OnClickNo();
    void OnClickYesBeforeRewarded();
    void OnClickYesAfterRewarded(bool _value);

protected:
    bool receivesFrameSteps() const override { return false; }
    void onEnable() override;
    void onDisable() override;

private:
    void killTweens();

    engine::tween::TweenHandle delay_;
    engine::tween::TweenHandle fade_;
};

} // namespace CorvaneTools::PomelManager::Advertisements::RewardedButtons
