#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/reflect/EditorEvent.h"
#include "facades/Advertisements/RewardedButtons/ClickAfterRewardedEvent.h"

#include <string>

namespace CorvaneTools::PomelManager {
class Advertisement;
}

namespace CorvaneTools::PomelManager::Advertisements::RewardedButtons {

// A button that puts a rewarded video behind a click: it announces the offer to the
// advertisement facade when enabled, follows the facade's availability events while enabled,
// and reports the outcome of the video through OnClickAfterRewarded.
class RewardedButton : public engine::core::Component {
public:
    CLIMB_REFLECTED(RewardedButton);

    std::string rewardedPlacement = "Undefined";
    engine::reflect::EditorEvent<> OnClickBeforeRewarded;
    ClickAfterRewardedEvent OnClickAfterRewarded;

    // Bound to the button's click.
    virtual void OnClick();
    virtual void OnRewardedVideoAvailable() = 0;
    virtual void OnRewardedVideoNotAvailable() = 0;
    void DebugOnRewardedVideoAvailable() { OnRewardedVideoAvailable(); }
    void DebugOnRewardedVideoNotAvailable() { OnRewardedVideoNotAvailable(); }

protected:
    bool receivesFrameSteps() const override { return false; }
    void onEnable() override;
    void onDisable() override;

private:
    engine::object::Ref<Advertisement> subscribedTo_;
};

} // namespace CorvaneTools::PomelManager::Advertisements::RewardedButtons
