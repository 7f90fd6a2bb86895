/*
 * Bridges the publisher kit and the game: requests go down to the kit, and polled state comes back
 * as events. On each update the kit's availability is read into the b-prefixed flags, compared
 * with the published flags, and a difference raises one event; the automatic interstitial then
 * decides on the values just published. A full-screen request shares one continuation between the
 * kit's answer and the loading panel, and whichever ends first runs it. Two clocks are kept apart:
 * lastAdsAt holds UTC seconds, idle time holds engine seconds. Initialize() must run before
 * touches are watched, the banner loop starts or the loading panel is found.
 */
#include "facades/Advertisement.h"

#include "CorvaneTools/Menus/Utils/SafeArea.h"
#include "CorvaneTools/core/BuildHelpers/BuildSetting.h"
#include "CorvaneTools/input/TouchInputHandler.h"
#include "CorvaneTools/input/TouchManager.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/routine/Wait.h"
#include "engine/time/Time.h"
#include "engine/time/WallClock.h"
#include "facades/LoadingAdsBackground.h"
#include "publisher-kit/CorvaneCustomConstants.h"
#include "publisher-kit/Internal/CorvaneInternal.h"
#include "publisher-kit/PomelSDK/Advertisement/AdvertisementManager.h"
#include "publisher-kit/PomelSDK/CorvaneSDK.h"
#include "services/analytics/AnalyticsService.h"

#include <chrono>
#include <memory>

namespace CorvaneTools::PomelManager {

using Core::BuildHelpers::BuildSetting;
using Core::BuildHelpers::BuildTypes;
using Core::DesignPatterns::Singleton;
using PublisherManager = Corvane::PomelSDK::Advertisement::AdvertisementManager;
using TouchInput::TouchInputHandler;
using TouchInput::TouchManager;

CLIMB_REFLECT(Advertisement) {
    using A = Advertisement;
    // The methods that take a std::function are not registered, so reflection reaches the banner,
    // the proposal and the auto-ads switch, but not the calls that show a full-screen
    // advertisement.
    type.base<Singleton<Advertisement>>()
        .field("showBannerAtStart", &A::showBannerAtStart)
        .field("showBannerAtStartDelay", &A::showBannerAtStartDelay)
        .field("showBannerRetryEvery", &A::showBannerRetryEvery)
        .field("showBannerRetryMax", &A::showBannerRetryMax)
        .field("sendEvent", &A::sendEvent)
        .field("displayBackgroundForAds", &A::displayBackgroundForAds)
        .field("_showAdsEvery", &A::_showAdsEvery)
        .field("_autoAdsEnable", &A::_autoAdsEnable)
        .field("_autoAdsEvery", &A::_autoAdsEvery)
        .field("_autoAdsForceNoSleep", &A::_autoAdsForceNoSleep)
        .field("autoAdsPlacement", &A::autoAdsPlacement)
        .field("debugEnableLog", &A::debugEnableLog)
        .field("debugNoAds", &A::debugNoAds)
        .staticField("showAdsEvery", &A::showAdsEvery)
        .staticField("autoAdsEnable", &A::autoAdsEnable)
        .staticField("autoAdsEvery", &A::autoAdsEvery)
        .staticField("autoAdsForceNoSleep", &A::autoAdsForceNoSleep)
        .method("Initialize", &A::Initialize)
        .method("ShowBanner", &A::ShowBanner, {"_force"}, {false})
        .method("HideBanner", &A::HideBanner)
        .method("ProposeRewardedVideo", &A::ProposeRewardedVideo, {"_placement"})
        .method("SetAutoAds",
                [](A& self, bool value, const std::string& placement) {
                    self.SetAutoAds(value, placement);
                },
                {"_value", "_placement"}, {std::string(kUndefinedPlacement)});
}

namespace {

PublisherManager* publisher() {
    // Fetched anew at each use instead of being stored, and it can be null, so callers check the
    // result before using it.
    return Corvane::PomelSDK::CorvaneSDK::Advertisement().get();
}

float gameClock() {
    // Engine seconds, to be compared with autoAdsLastInteraction and never with lastAdsAt, which
    // counts Unix seconds from AdsTime().
    return static_cast<float>(engine::time::Time::time());
}

int bannerHeight() {
    CorvaneCustomConstants* constants =
        Corvane::Internal::CorvaneInternal::ConfigurationConstants();
    return constants != nullptr ? constants->BannerHeight
                                : CorvaneCustomConstants::kDefaultBannerHeight;
}

// The live handler ticks the manager this frame (only the registered, active one does).
bool managerTicks() {
    const TouchInputHandler* handler = TouchInputHandler::INSTANCE.get();
    return handler != nullptr && handler->isActiveAndEnabled() && handler->IsInputActive();
}

// A finger went down or the main mouse button was pressed in this frame.
bool pressedThisFrame() {
    for (const engine::input::Touch& touch : engine::input::Input::touches()) {
        if (touch.phase == engine::input::TouchPhase::Began) {
            return true;
        }
    }
    return engine::input::Input::mouseButtonDown(0);
}

// A continuation that may be completed from two places and must run once.
template <class F>
struct Pending {
    F callback;
    bool done = false;
    template <class... Args>
    void complete(Args... args) {
        if (done) {
            return;
        }
        // Marked before the call, so a callback that leads back into complete() returns early
        // instead of running twice. An empty callback still counts as completed.
        done = true;
        if (callback) {
            callback(args...);
        }
    }
};

// An interstitial asked of the kit. The kit answers inside the request only when it shows
// nothing (its own delay between full-screen advertisements, no network): such an answer is a
// refusal, not a completion.
struct InterstitialRequest {
    Pending<Advertisement::Callback> continuation;
    bool requesting = true;
    bool refused = false;
};

} // namespace

void Advertisement::onCreate() {
    Singleton::onCreate();
    // Creation overwrites whatever the statics held before. The pacing code reads the statics, so
    // changing the underscore fields later has no effect.
    showAdsEvery = _showAdsEvery;
    autoAdsEnable = _autoAdsEnable;
    autoAdsEvery = _autoAdsEvery;
    autoAdsForceNoSleep = _autoAdsForceNoSleep;
    // Without build settings the editor-set switches stay.
    if (auto setting = BuildSetting::Instance()) {
        // Both flags are assigned, not merged: Development gives logging with advertisements, UA
        // gives no advertisements and no log, and another build type turns both off even if the
        // editor had set them.
        debugEnableLog = setting->buildType == BuildTypes::Development;
        debugNoAds = setting->buildType == BuildTypes::UA;
    }
    focusSubscription_ = engine::device::Application::onFocusChanged([this](bool focused) {
        if (focused) {
            // Coming back to the application restarts the idle countdown, so an automatic
            // interstitial does not greet the returning player.
            NoteInteraction();
        }
    });
}

Advertisement::~Advertisement() {
    // Removed without a destruction step: the manager must not keep a handler bound to it.
    StopListeningToTouchManager();
}

void Advertisement::onDestroy() {
    // This clears touchManager_, so the same call in the destructor finds nothing left to remove.
    StopListeningToTouchManager();
    engine::device::Application::unsubscribe(focusSubscription_);
    focusSubscription_ = 0;
    Singleton::onDestroy();
}

void Advertisement::Initialize() {
    // A second run would start another banner loop beside the first one.
    if (initialized_) {
        return;
    }
    initialized_ = true;
    if (displayBackgroundForAds) {
        if (auto* panel = getComponentInChildren<LoadingAdsBackground>(true)) {
            loadingAdsBackground = *panel;
        }
    }
    ListenToTouchManager();
    // Counts as if an advertisement had just ended, so the first unforced interstitial waits too.
    // With showAdsEvery at 30 and a start at second 1000, requests are refused through second 1030
    // and can pass from 1031.
    lastAdsAt = AdsTime();
    if (showBannerAtStart) {
        startRoutine(BannerLoop(showBannerAtStartDelay));
    }
}

void Advertisement::NoteInteraction() {
    autoAdsLastInteraction = gameClock();
}

void Advertisement::OnTouchDown(TouchInput::FingerTouch&) {
    NoteInteraction();
}

bool Advertisement::HearsTouchManager() const {
    // Holding a pointer is not enough: it must be the manager that is live now, and the handler
    // must be feeding it, or presses would go unheard.
    return touchManager_ != nullptr && touchManager_ == TouchInputHandler::ExistingTouchManager() &&
           managerTicks();
}

void Advertisement::WatchTouches() {
    // The handler runs earlier in the frame, so the manager has raised this frame's presses
    // already: when it is not heard, the press is taken from the engine's input instead.
    if (!HearsTouchManager() && pressedThisFrame()) {
        NoteInteraction();
    }
    // Subscribing comes after the check. Done first, it could make HearsTouchManager() true in a
    // frame whose presses were raised before the subscription existed, and such a press would be
    // lost.
    ListenToTouchManager();
}

void Advertisement::ListenToTouchManager() {
    TouchManager* live = TouchInputHandler::ExistingTouchManager();
    // Already subscribed on the live manager; adding the handler again would deliver each press
    // twice.
    if (touchManager_ != nullptr && touchManager_ == live) {
        return;
    }
    // A manager that went with its world took the subscription along.
    touchManager_ = nullptr;
    if (live == nullptr && !TouchInputHandler::INSTANCE) {
        return; // reading the manager now would throw
    }
    TouchManager& manager = live != nullptr ? *live : TouchInputHandler::TOUCH_MANAGER();
    manager.OnTouchDown += TouchManager::TouchMoveAction(this, &Advertisement::OnTouchDown);
    touchManager_ = &manager;
}

void Advertisement::StopListeningToTouchManager() {
    // The stored pointer may refer to a manager that is gone, so it is dereferenced only when it
    // equals the live one and is otherwise just forgotten.
    if (touchManager_ != nullptr && touchManager_ == TouchInputHandler::ExistingTouchManager()) {
        touchManager_->OnTouchDown -=
            TouchManager::TouchMoveAction(this, &Advertisement::OnTouchDown);
    }
    touchManager_ = nullptr;
}

engine::routine::Routine Advertisement::BannerLoop(float delay) {
    float counter = 0;
    co_await engine::routine::Wait::seconds(delay);
    ShowBanner(false);
    while (true) {
        // The interval is read again on each round, so a change takes effect after the wait in
        // progress. With the defaults the calls come about 5, 20 and 35 seconds after the start.
        co_await engine::routine::Wait::seconds(showBannerRetryEvery);
        // Does nothing while a banner is displayed. HideBanner() does not stop this loop, so a
        // hidden banner comes back on the next round while the loop runs.
        ShowBanner(false);
        counter += 1;
        // Compared after the call: a maximum of 2 allows the first call and three repeats, while
        // the default infinity never ends the loop.
        if (!(showBannerRetryMax >= counter)) {
            break;
        }
    }
}

void Advertisement::ShowBanner(bool _force) {
    // _force repeats the request for a banner already displayed and leaves out the design event,
    // but it does not override debugNoAds.
    if (debugNoAds || (isBannerDisplayed && !_force)) {
        return;
    }
    AdsManagerDebug("[Banner] Show");
    if (sendEvent && !_force) {
        SendEvent("AdsEstimation:Banner:Show");
    }
    if (PublisherManager* manager = publisher()) {
        manager->ShowBanner(PublisherManager::Callback{});
    }
    // Records the request, not an answer from the kit. UpdateBanner() publishes it on the next
    // update, together with the event and the safe-area height.
    bIsBannerDisplayed = true;
}

void Advertisement::HideBanner() {
    if (debugNoAds || !isBannerDisplayed) {
        return;
    }
    AdsManagerDebug("[Banner] Hide");
    if (sendEvent) {
        SendEvent("AdsEstimation:Banner:Hide");
    }
    if (PublisherManager* manager = publisher()) {
        manager->HideBanner();
    }
    bIsBannerDisplayed = false;
}

// The order carries meaning: a press noted first resets the idle time before UpdateAutoAds()
// compares it, and UpdateInterstitial() refreshes the availability that UpdateAutoAds() reads.
void Advertisement::onUpdate() {
    if (initialized_) {
        WatchTouches();
    }
    UpdateBanner();
    UpdateInterstitial();
    UpdateRewarded();
    UpdateAutoAds();
}

void Advertisement::UpdateBanner() {
    if (isBannerDisplayed == bIsBannerDisplayed) {
        return;
    }
    // Published before the event, so a listener that asks IsBannerDisplayed() gets the new value.
    isBannerDisplayed = bIsBannerDisplayed;
    if (isBannerDisplayed) {
        AdsManagerDebug("[Banner] Shown");
        OnBannerDisplayed.invoke();
        Menus::Utils::SafeArea::AdsHeightChanged(static_cast<float>(bannerHeight()));
    } else {
        AdsManagerDebug("[Banner] Hidden");
        OnBannerNotDisplayed.invoke();
        // Zero gives the space reserved for the banner back to the layout.
        Menus::Utils::SafeArea::AdsHeightChanged(0);
    }
}

void Advertisement::UpdateInterstitial() {
    PublisherManager* manager = publisher();
    // A missing kit counts as not available, so losing it raises the not-available event once and
    // not on each frame.
    bIsInterstitialAvailable = manager != nullptr && manager->IsInterstitialAvailable();
    if (bIsInterstitialAvailable == isInterstitialAvailable) {
        return;
    }
    isInterstitialAvailable = bIsInterstitialAvailable;
    if (isInterstitialAvailable) {
        AdsManagerDebug("[Interstitial] Available");
        OnInterstitialAvailable.invoke();
    } else {
        AdsManagerDebug("[Interstitial] Not Available");
        OnInterstitialNotAvailable.invoke();
    }
}

void Advertisement::UpdateRewarded() {
    PublisherManager* manager = publisher();
    // Follows the same pattern as the interstitial: listeners hear changes only, so one that
    // subscribes late has to read IsRewardedVideoAvailable() for the present state.
    bIsRewardedVideoAvailable = manager != nullptr && manager->IsRewardedVideoAvailable();
    if (bIsRewardedVideoAvailable == isRewardedVideoAvailable) {
        return;
    }
    isRewardedVideoAvailable = bIsRewardedVideoAvailable;
    if (isRewardedVideoAvailable) {
        AdsManagerDebug("[Rewarded] Available");
        OnRewardedVideoAvailable.invoke();
    } else {
        AdsManagerDebug("[Rewarded] Not Available");
        OnRewardedVideoNotAvailable.invoke();
    }
}

void Advertisement::UpdateAutoAds() {
    if (!autoAdsEnable || !autoAds || autoAdsDisplayed || !isInterstitialAvailable) {
        return;
    }
    // Both waits must be over. With both settings at 30, a last touch at engine second 100 and a
    // last advertisement at UTC second 1000, the engine clock must be past 130 and the UTC clock
    // at 1031 or later.
    if (gameClock() > autoAdsLastInteraction + static_cast<float>(autoAdsEvery) &&
        lastAdsAt + showAdsEvery < AdsTime()) {
        // Set before the request because a refusal runs the callback inside ShowInterstitial().
        // Set afterwards, the flag would stay true and block further automatic advertisements.
        autoAdsDisplayed = true;
        engine::object::Ref<Advertisement> self(*this);
        // Forced, since the pacing was tested just above.
        ShowInterstitial(true, autoAdsPlacement, [self] {
            if (Advertisement* live = self.get()) {
                live->autoAdsDisplayed = false;
                // Runs after a refusal as well, which puts the next attempt off by a full
                // autoAdsEvery instead of asking again on each frame.
                live->autoAdsLastInteraction = gameClock();
            }
        });
    }
}

void Advertisement::ShowInterstitial(Callback _callback) {
    ShowInterstitial(false, kUndefinedPlacement, std::move(_callback));
}

void Advertisement::ShowInterstitial(const std::string& _placement, Callback _callback) {
    ShowInterstitial(false, _placement, std::move(_callback));
}

void Advertisement::ShowInterstitial(bool _force, const std::string& _placement,
                                     Callback _callback) {
    PublisherManager* manager = publisher();
    // _force lifts the pacing alone; no-ads mode, availability and a present kit are still
    // required. The availability is the one published by the last update.
    if (debugNoAds || !isInterstitialAvailable || manager == nullptr ||
        (!_force && lastAdsAt + showAdsEvery >= AdsTime())) {
        if (_callback) {
            _callback();
        }
        return;
    }
    // Shared, because the kit's answer and the panel's closing can both arrive after this function
    // has returned.
    auto request = std::make_shared<InterstitialRequest>();
    request->continuation.callback = std::move(_callback);
    engine::object::Ref<Advertisement> self(*this);
    manager->ShowInterstitial([self, request, _placement](bool) {
        // An answer during the request is only noted. Handling it as a completion would stamp
        // lastAdsAt and report an advertisement that was not shown.
        if (request->requesting) {
            request->refused = true;
            return;
        }
        Advertisement* live = self.get();
        if (live == nullptr) {
            // The component is gone, but the caller may still be waiting, so the continuation runs
            // while events and pacing are dropped.
            request->continuation.complete();
            return;
        }
        live->AdsManagerDebug("[Interstitial] Completed -> PLACEMENT " + _placement);
        // Stamped before listeners and the continuation run, so a new unforced request made from
        // one of them is already paced from this advertisement.
        live->lastAdsAt = AdsTime();
        live->OnInterstitialHide.invoke();
        request->continuation.complete();
        if (LoadingAdsBackground* panel = live->loadingAdsBackground.get()) {
            panel->Deactivate();
        }
        if (live->sendEvent) {
            live->SendEvent("AdsEstimation:Interstitial:Completed");
            live->SendEvent("AdsEstimation:Interstitial:Placement:" + _placement + ":Completed");
        }
    });
    // Announced only once the kit has taken the request, in the order listeners always heard.
    request->requesting = false;
    if (request->refused) {
        // Nothing reached the screen: refused like any other request, silently.
        request->continuation.complete();
        return;
    }
    AdsManagerDebug("[Interstitial] Show -> PLACEMENT " + _placement);
    if (sendEvent) {
        SendEvent("AdsEstimation:Interstitial:Show");
        SendEvent("AdsEstimation:Interstitial:Placement:" + _placement + ":Show");
    }
    if (LoadingAdsBackground* panel = loadingAdsBackground.get()) {
        // Closing the panel releases the caller only; the hide event and the pacing stamp still
        // wait for the kit's answer.
        panel->Activate([request] { request->continuation.complete(); });
    }
    OnInterstitialShow.invoke();
}

void Advertisement::ProposeRewardedVideo(const std::string& _placement) {
    AdsManagerDebug("[Rewarded] Propose -> PLACEMENT " + _placement);
    // Reports the offer without requesting a video, and does so in no-ads mode too.
    if (sendEvent) {
        SendEvent("AdsEstimation:Rewarded:Propose");
        SendEvent("AdsEstimation:Rewarded:Placement:" + _placement + ":Propose");
    }
}

void Advertisement::ShowRewardedVideo(RewardCallback _callback) {
    ShowRewardedVideo(kUndefinedPlacement, std::move(_callback));
}

void Advertisement::ShowRewardedVideo(const std::string& _placement, RewardCallback _callback) {
    if (debugNoAds) {
        if (_callback) {
            // No-ads mode grants the reward without a video, whereas an unavailable video below
            // reports false.
            _callback(true);
        }
        return;
    }
    PublisherManager* manager = publisher();
    if (!isRewardedVideoAvailable || manager == nullptr) {
        if (_callback) {
            _callback(false);
        }
        return;
    }
    AdsManagerDebug("[Rewarded] Show -> PLACEMENT " + _placement);
    if (sendEvent) {
        SendEvent("AdsEstimation:Rewarded:Show");
        SendEvent("AdsEstimation:Rewarded:Placement:" + _placement + ":Show");
    }
    auto pending =
        std::make_shared<Pending<RewardCallback>>(Pending<RewardCallback>{std::move(_callback)});
    engine::object::Ref<Advertisement> self(*this);
    manager->ShowRewardedVideo([self, pending, _placement](bool rewarded) {
        Advertisement* live = self.get();
        if (live == nullptr) {
            pending->complete(rewarded);
            return;
        }
        live->AdsManagerDebug((rewarded ? "[Rewarded] Completed -> PLACEMENT "
                                        : "[Rewarded] Cancelled -> PLACEMENT ") +
                              _placement);
        // Rewarded videos are not paced themselves, but finishing or cancelling one delays the
        // next unforced interstitial.
        live->lastAdsAt = AdsTime();
        live->OnRewardedHide.invoke();
        pending->complete(rewarded);
        if (LoadingAdsBackground* panel = live->loadingAdsBackground.get()) {
            panel->Deactivate();
        }
        if (live->sendEvent) {
            live->SendEvent(rewarded ? "AdsEstimation:Rewarded:Completed"
                                     : "AdsEstimation:Rewarded:Cancelled");
            live->SendEvent("AdsEstimation:Rewarded:Placement:" + _placement +
                            (rewarded ? ":Completed" : ":Cancelled"));
        }
    });
    // The kit may have answered inside the call above. Its Deactivate() would then already be
    // past, and a panel opened now would have no answer left to close it.
    if (LoadingAdsBackground* panel = loadingAdsBackground.get();
        panel != nullptr && !pending->done) {
        // Closing the panel first settles the outcome as not rewarded; a later answer from the kit
        // no longer reaches the callback.
        panel->Activate([pending] { pending->complete(false); });
    }
    OnRewardedShow.invoke();
}

void Advertisement::SetAutoAds(bool _value, const std::string& _placement) {
    autoAdsPlacement = _placement;
    autoAds = _value;
    if (!autoAds) {
        // Hands the screen timeout back to the system, whether or not this class had changed it.
        engine::device::Screen::setSleepTimeout(engine::device::Screen::kSystemSetting);
        return;
    }
    // Idle time from before the switch does not count, so a full autoAdsEvery passes before the
    // first automatic advertisement.
    autoAdsLastInteraction = gameClock();
    if (autoAdsForceNoSleep) {
        engine::device::Screen::setSleepTimeout(engine::device::Screen::kNeverSleep);
    }
}

std::int64_t Advertisement::AdsTime() {
    // The cast drops the fraction: an advertisement ending at 10.9 is stored as 10, and a pacing
    // of 30 ends when the clock reaches 41, so the real wait lies between 30 and 31 seconds.
    return std::chrono::duration_cast<std::chrono::seconds>(
               engine::time::WallClock::utcNow().time_since_epoch())
        .count();
}

void Advertisement::DelayedCall(float _delay, Callback _callback) {
    startRoutine(WaitThenCall(_delay, std::move(_callback)));
}

// The parameters are taken by value so that they live in the coroutine's frame; references would
// dangle once DelayedCall() returned.
engine::routine::Routine Advertisement::WaitThenCall(float delay, Callback callback) {
    co_await engine::routine::Wait::seconds(delay);
    if (callback) {
        callback();
    }
}

void Advertisement::AdsManagerDebug(std::string_view _value) const {
    if (debugEnableLog) {
        engine::log::Log::info(std::string(kLogPrefix) + std::string(_value));
    }
}

void Advertisement::SendEvent(const std::string& eventName) const {
    // Does not look at sendEvent, so callers test it first.
    services::analytics::AnalyticsService::addDesignEvent(eventName);
}

} // namespace CorvaneTools::PomelManager
