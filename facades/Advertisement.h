#pragma once

#include "CorvaneTools/core/DesignPatterns/Singleton.h"
#include "CorvaneTools/core/MulticastDelegate.h"
#include "engine/device/CallbackList.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

namespace CorvaneTools::TouchInput {
class FingerTouch;
class TouchManager;
} // namespace CorvaneTools::TouchInput

namespace CorvaneTools::PomelManager {

class LoadingAdsBackground;

// The one component through which the game asks for advertisements. On top of the publisher
// kit it paces interstitials by UTC wall-clock seconds, keeps a banner coming back, turns
// availability changes into events, can show interstitials after a period without touches,
// shows a loading panel while a full-screen advertisement opens, and reports "AdsEstimation:"
// design events. Persistent singleton; the host calls Initialize() once.
//
// Touch-downs come from the toolkit's touch manager (OnTouchDown) once a touch input handler
// exists: at Initialize() or on the first frame after one appears. Until then, and while no
// live handler ticks the manager, the facade watches the engine's touches and left mouse button
// itself, so a press is heard once either way.
class Advertisement : public Core::DesignPatterns::Singleton<Advertisement> {
public:
    CLIMB_REFLECTED(Advertisement);

    using Callback = std::function<void()>;
    using RewardCallback = std::function<void(bool)>;

    static constexpr std::string_view kLogPrefix = "[EasyPomelAdvertisement] ";
    static constexpr const char* kUndefinedPlacement = "Undefined";

    // Editor-set.
    bool showBannerAtStart = true;
    float showBannerAtStartDelay = 5;
    float showBannerRetryEvery = 15;
    float showBannerRetryMax = std::numeric_limits<float>::infinity();
    bool sendEvent = true;
    bool displayBackgroundForAds = true;
    int _showAdsEvery = 30;
    bool _autoAdsEnable = true;
    int _autoAdsEvery = 30;
    bool _autoAdsForceNoSleep = true;
    std::string autoAdsPlacement = "undefined";

    // Class-wide pacing, copied from the fields above on creation.
    static inline int showAdsEvery = 30;
    static inline bool autoAdsEnable = true;
    static inline int autoAdsEvery = 30;
    static inline bool autoAdsForceNoSleep = true;

    // Run-time state.
    bool isBannerDisplayed = false;
    bool bIsBannerDisplayed = false;
    bool isInterstitialAvailable = false;
    bool bIsInterstitialAvailable = false;
    bool isRewardedVideoAvailable = false;
    bool bIsRewardedVideoAvailable = false;
    std::int64_t lastAdsAt = 0;
    engine::object::Ref<LoadingAdsBackground> loadingAdsBackground;
    bool autoAds = false;
    float autoAdsLastInteraction = 0;
    bool autoAdsDisplayed = false;
    // Editor-set too; the build type, when there are build settings, decides them on creation.
    bool debugEnableLog = false;
    bool debugNoAds = false;

    Core::MulticastDelegate<> OnBannerDisplayed;
    Core::MulticastDelegate<> OnBannerNotDisplayed;
    Core::MulticastDelegate<> OnInterstitialAvailable;
    Core::MulticastDelegate<> OnInterstitialNotAvailable;
    Core::MulticastDelegate<> OnInterstitialShow;
    Core::MulticastDelegate<> OnInterstitialHide;
    Core::MulticastDelegate<> OnRewardedVideoAvailable;
    Core::MulticastDelegate<> OnRewardedVideoNotAvailable;
    Core::MulticastDelegate<> OnRewardedShow;
    Core::MulticastDelegate<> OnRewardedHide;

    bool IsBannerDisplayed() const { return isBannerDisplayed; }
    bool IsInterstitialAvailable() const { return isInterstitialAvailable; }
    bool IsRewardedVideoAvailable() const { return isRewardedVideoAvailable; }
    bool DebugNoAds() const { return debugNoAds; }

    void Initialize();
    void ShowBanner(bool _force = false);
    void HideBanner();
    void ShowInterstitial(Callback _callback);
    void ShowInterstitial(const std::string& _placement, Callback _callback);
    // The continuation runs once: at once when nothing is shown, else when the advertisement
    // completes or its loading panel is closed, whichever comes first. A request refused here or
    // by the kit (its own delay answers inside the request) is silent: no show or hide event, no
    // estimation event, and the last advertisement's time stays.
    void ShowInterstitial(bool _force, const std::string& _placement, Callback _callback);
    void ProposeRewardedVideo(const std::string& _placement);
    void ShowRewardedVideo(RewardCallback _callback);
    void ShowRewardedVideo(const std::string& _placement, RewardCallback _callback);
    void SetAutoAds(bool _value, const std::string& _placement = kUndefinedPlacement);
    // Now, as whole Unix seconds (UTC).
    static std::int64_t AdsTime();
    void DelayedCall(float _delay, Callback _callback);
    void AdsManagerDebug(std::string_view _value) const;

    bool IsInitialized() const { return initialized_; }
    // Whether the touch manager's touch-downs reach the facade (else it watches the engine's
    // input itself).
    bool HearsTouchManager() const;

    ~Advertisement() override;

protected:
    void onCreate() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    engine::routine::Routine BannerLoop(float delay);
    engine::routine::Routine WaitThenCall(float delay, Callback callback);
    void UpdateBanner();
    void UpdateInterstitial();
    void UpdateRewarded();
    void UpdateAutoAds();
    void NoteInteraction();
    void OnTouchDown(TouchInput::FingerTouch& finger);
    void WatchTouches();
    void ListenToTouchManager();
    void StopListeningToTouchManager();
    void SendEvent(const std::string& eventName) const;

    bool initialized_ = false;
    // The manager OnTouchDown was subscribed on; it is compared with the live one, never
    // dereferenced once that is gone.
    TouchInput::TouchManager* touchManager_ = nullptr;
    engine::device::SubscriptionId focusSubscription_ = 0;
};

} // namespace CorvaneTools::PomelManager
