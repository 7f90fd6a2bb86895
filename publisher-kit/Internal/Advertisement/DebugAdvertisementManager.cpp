/*
 * Stands in for an advertising network: banners only switch a displayed flag on the SDK's manager,
 * while full-screen requests open a panel cloned from a template. Each open panel has an entry in
 * open_ that ties its close event to the caller's callback. When the panel closes, its entry
 * answers the caller, destroys the panel and finally has itself removed from the list.
 */
#include "publisher-kit/Internal/Advertisement/DebugAdvertisementManager.h"

#include "engine/assets/Cloner.h"
#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "publisher-kit/Internal/Advertisement/DebugInterstitial.h"
#include "publisher-kit/PomelSDK/Advertisement/AdvertisementManager.h"
#include "publisher-kit/PomelSDK/CorvaneSDK.h"

#include <algorithm>
#include <memory>

namespace Corvane::Internal::Advertisement {

using engine::core::SceneObject;
using engine::object::Ref;

namespace {

void setBannerDisplayed(bool displayed) {
    // Without an SDK manager the flag is left alone, and the banner callbacks still run.
    if (auto manager = PomelSDK::CorvaneSDK::Advertisement()) {
        manager->SetBannerDisplayed(displayed);
    }
}

} // namespace

void DebugAdvertisementManager::Initialize() {
    SetIsInitialized(true);
    engine::log::Log::info("Debug advertisement manager in use, nothing to initialize");
}

// The answer is known at once, so the callback runs inside the request, after the flag is set.
void DebugAdvertisementManager::ShowBanner(Callback onShown) {
    setBannerDisplayed(true);
    if (onShown) {
        onShown();
    }
}

void DebugAdvertisementManager::HideBanner(Callback onHidden) {
    setBannerDisplayed(false);
    if (onHidden) {
        onHidden();
    }
}

void DebugAdvertisementManager::ShowInterstitial(ResultCallback onShown) {
    showPanel(kInterstitialTimer, InterstitialDebugType::Interstitial, std::move(onShown));
}

void DebugAdvertisementManager::ShowRewardedVideo(ResultCallback onRewardedFinished) {
    showPanel(kRewardedVideoTimer, InterstitialDebugType::RewardedVideo,
              std::move(onRewardedFinished));
}

void DebugAdvertisementManager::showPanel(float timer, InterstitialDebugType type,
                                          ResultCallback onClosed) {
    auto* original = engine::assets::Resources::load<SceneObject>(kPanelTemplate);
    SceneObject* panel = original ? &engine::assets::Cloner::instantiate(*original) : nullptr;
    DebugInterstitial* debug =
        panel ? panel->getComponentInChildren<DebugInterstitial>(true) : nullptr;
    if (debug == nullptr) {
        // Without the panel nothing can be shown: say so rather than never answering.
        engine::log::Log::error("Debug advertisement panel \"{}\" is missing", kPanelTemplate);
        // The clone exists but holds no DebugInterstitial, so nothing could ever close it; it is
        // destroyed here.
        if (panel != nullptr) {
            engine::core::World::current().destroy(*panel);
        }
        if (onClosed) {
            onClosed(false);
        }
        return;
    }
    // A scene load while the panel is up must not swallow the answer.
    panel->keepAcrossLoads();
    debug->Initialize(timer, type);
    // Panels destroyed from outside never answer; their entries go here.
    std::erase_if(open_, [](const std::unique_ptr<OpenPanel>& open) { return !open->panel; });
    // The delegate below keeps the entry's raw address. Holding entries by unique_ptr keeps that
    // address fixed while open_ grows or shrinks and moves its pointers.
    auto& open = open_.emplace_back(std::make_unique<OpenPanel>(
        OpenPanel{this, Ref<DebugInterstitial>(*debug), std::move(onClosed)}));
    debug->OnInterstitialClosed.add(
        CorvaneTools::Core::Delegate<bool>(open.get(), &OpenPanel::OnInterstitialClosed));
}

void DebugAdvertisementManager::OpenPanel::OnInterstitialClosed(bool success) {
    if (onClosed) {
        onClosed(success);
    }
    // The callback above may have led to the panel's destruction, so the reference is tested again
    // before unsubscribing and destroying.
    if (DebugInterstitial* live = panel.get()) {
        live->OnInterstitialClosed.remove(
            CorvaneTools::Core::Delegate<bool>(this, &OpenPanel::OnInterstitialClosed));
        engine::core::World::current().destroy(live->sceneObject());
    }
    owner->forget(this); // last: this entry goes away
}

// Matches by address, so just the calling entry goes. Erasing it frees the object whose
// OnInterstitialClosed is still running, which therefore must not touch its members after this
// returns.
void DebugAdvertisementManager::forget(const OpenPanel* open) {
    std::erase_if(open_,
                  [open](const std::unique_ptr<OpenPanel>& entry) { return entry.get() == open; });
}

void DebugAdvertisementManager::ShowTestSuite() {
    engine::log::Log::warning("Editor cannot show mediation test");
}

// The answer has no effect on this adapter; the call is only logged.
void DebugAdvertisementManager::RefreshUserConsent(bool) {
    engine::log::Log::warning("Mediation GDPR updated, re-fetching Banners/Inters/Rewarded!");
}

} // namespace Corvane::Internal::Advertisement
