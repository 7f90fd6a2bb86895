#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/ui/Image.h"

#include <functional>
#include <vector>

namespace Corvane::PomelSDK::Advertisement {

// The kit's public advertisement tier, a component on the "CorvaneSDK" object: forwards to
// the internal manager, waits for the network before showing a banner, and keeps a coloured
// background strip on screen under the banner.
class AdvertisementManager : public engine::core::Component {
public:
    CLIMB_REFLECTED(AdvertisementManager);

    using Callback = std::function<void()>;
    using ResultCallback = std::function<void(bool)>;

    static constexpr const char* kBannerBackgroundTemplate = "BannerBackground";

    void Initialize();
    bool IsInterstitialAvailable();
    bool IsRewardedVideoAvailable();
    // Once the network is ready: the banner; when it is shown, onDone, then BannerDisplayed.
    void ShowBanner(Callback onDone);
    // The same, and the background takes bannerColor before BannerDisplayed turns true.
    void ShowBanner(engine::math::Color bannerColor, Callback onDone);
    // Hides the banner at once, and drops the banner requests still waiting for the network.
    void HideBanner();
    void ShowInterstitial(ResultCallback onDone);
    void ShowRewardedVideo(ResultCallback rewardedFinished);
    void ShowTestSuite();
    // Runs onDone (if any) on the first frame on which the network is initialised.
    engine::routine::Routine WaitUntilInitialized(Callback onDone);

    bool BannerDisplayed() const { return _bannerDisplayed; }
    // A different value shows or hides the background; the same value does nothing.
    void SetBannerDisplayed(bool displayed);

    bool _bannerDisplayed = false;
    engine::object::Ref<engine::core::SceneObject> BannerBackground;
    engine::object::Ref<engine::ui::Image> BannerBackroundImage;

protected:
    void onCreate() override;
    bool receivesFrameSteps() const override { return false; }

private:
    void showBannerWhenReady(bool colored, engine::math::Color bannerColor, Callback onDone);

    // Banner requests waiting for the network (some may have ended already).
    std::vector<engine::routine::RoutineHandle> bannerWaits_;
};

} // namespace Corvane::PomelSDK::Advertisement
