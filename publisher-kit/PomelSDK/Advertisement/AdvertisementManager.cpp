/*
 * Passes most calls straight to the internal advertisement manager and adds the banner's waiting
 * and background strip. A banner request becomes a routine that waits for the network, then asks
 * the internal manager for the banner; its callback runs the caller's onDone and raises the
 * displayed flag, which switches the strip on. HideBanner cancels the waiting routines through
 * bannerWaits_ before lowering the flag. onCreate prepares the strip hidden, and banners still
 * work when its template is missing.
 */
#include "publisher-kit/PomelSDK/Advertisement/AdvertisementManager.h"

#include "engine/assets/Cloner.h"
#include "engine/assets/Resources.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "engine/ui/RectTransform.h"
#include "publisher-kit/CorvaneCustomConstants.h"
#include "publisher-kit/Internal/Advertisement/AdvertisementManager.h"
#include "publisher-kit/Internal/CorvaneInternal.h"

namespace Corvane::PomelSDK::Advertisement {

using engine::core::SceneObject;
using engine::object::Ref;
using Internal::CorvaneInternal;

CLIMB_REFLECT(AdvertisementManager) {
    type.base<engine::core::Component>()
        .field("_bannerDisplayed", &AdvertisementManager::_bannerDisplayed)
        .field("BannerBackground", &AdvertisementManager::BannerBackground)
        .field("BannerBackroundImage", &AdvertisementManager::BannerBackroundImage);
}

namespace {

// Falls back to the built-in default when the registry could supply no constants, which happens
// without both the resource and a world.
int bannerHeight() {
    CorvaneCustomConstants* constants = CorvaneInternal::ConfigurationConstants();
    return constants != nullptr ? constants->BannerHeight
                                : CorvaneCustomConstants::kDefaultBannerHeight;
}

} // namespace

void AdvertisementManager::onCreate() {
    SceneObject* original = engine::assets::Resources::load<SceneObject>(kBannerBackgroundTemplate);
    if (original == nullptr) {
        engine::log::Log::error("Unable to load the banner background template");
        return;
    }
    // Built under this object, which lives in the kept-across-loads scene (before the first
    // scene there is no other), then made a root of that scene.
    SceneObject& background = engine::assets::Cloner::instantiate(*original, &transform());
    if (auto* rect = engine::ui::RectTransform::of(background.transform())) {
        rect->setParent(nullptr, false);
    } else {
        background.transform().setParent(nullptr, false);
    }
    background.keepAcrossLoads();
    BannerBackground = background;
    if (auto* image = background.getComponentInChildren<engine::ui::Image>(true)) {
        BannerBackroundImage = *image;
        if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(&image->transform())) {
            // Only the height is replaced: a strip of (0, 100) with a configured height of 150
            // becomes (0, 150). The height is read once, so later changes to the constants do not
            // reach this strip.
            rect->setSizeDelta({rect->sizeDelta().x, static_cast<float>(bannerHeight())});
        }
    }
    // Matches the default false of _bannerDisplayed. SetBannerDisplayed ignores an equal value, so
    // a strip left active here would not be hidden by SetBannerDisplayed(false).
    background.setActive(false);
}

void AdvertisementManager::Initialize() {
    CorvaneInternal::Advertisement()->Initialize();
}

bool AdvertisementManager::IsInterstitialAvailable() {
    return CorvaneInternal::Advertisement()->IsInterstitialAvailable();
}

bool AdvertisementManager::IsRewardedVideoAvailable() {
    return CorvaneInternal::Advertisement()->IsRewardedVideoAvailable();
}

void AdvertisementManager::ShowBanner(Callback onDone) {
    showBannerWhenReady(false, {}, std::move(onDone));
}

void AdvertisementManager::ShowBanner(engine::math::Color bannerColor, Callback onDone) {
    showBannerWhenReady(true, bannerColor, std::move(onDone));
}

void AdvertisementManager::showBannerWhenReady(bool colored, engine::math::Color bannerColor,
                                               Callback onDone) {
    // The callbacks can run after this component is gone, so they hold a Ref and not a bare this.
    Ref<AdvertisementManager> self(*this);
    auto show = [self, colored, bannerColor, onDone = std::move(onDone)] {
        CorvaneInternal::Advertisement()->ShowBanner([self, colored, bannerColor, onDone] {
            if (onDone) {
                onDone();
            }
            // Looked up only after onDone, which may itself destroy the component. The caller thus
            // gets its answer even when no strip is left to show.
            AdvertisementManager* manager = self.get();
            if (manager == nullptr) {
                return;
            }
            // A request without a colour leaves the image as it is: after a red banner is hidden,
            // a plain ShowBanner shows the strip in red again.
            if (colored && manager->BannerBackroundImage) {
                manager->BannerBackroundImage->setColor(bannerColor);
            }
            manager->SetBannerDisplayed(true);
        });
    };
    engine::routine::RoutineScheduler& routines = engine::routine::RoutineScheduler::current();
    // Drops the handles of ended routines so the list does not grow with every request. After
    // three finished waits, the next call leaves just its own handle.
    std::erase_if(bannerWaits_, [&routines](auto wait) { return !routines.isRunning(wait); });
    bannerWaits_.push_back(startRoutine(WaitUntilInitialized(std::move(show))));
}

void AdvertisementManager::HideBanner() {
    // A wait ending later would put the banner and its background back over the game.
    for (engine::routine::RoutineHandle wait : bannerWaits_) {
        // A request stopped while still waiting never runs its onDone.
        stopRoutine(wait);
    }
    bannerWaits_.clear();
    CorvaneInternal::Advertisement()->HideBanner(nullptr);
    SetBannerDisplayed(false);
}

// Unlike a banner, full-screen advertisements are requested at once, without waiting for the
// network.
void AdvertisementManager::ShowInterstitial(ResultCallback onDone) {
    CorvaneInternal::Advertisement()->ShowInterstitial(std::move(onDone));
}

void AdvertisementManager::ShowRewardedVideo(ResultCallback rewardedFinished) {
    CorvaneInternal::Advertisement()->ShowRewardedVideo(std::move(rewardedFinished));
}

void AdvertisementManager::ShowTestSuite() {
    CorvaneInternal::Advertisement()->ShowTestSuite();
}

// onDone is taken by value so that the coroutine owns it while suspended; a reference could
// outlive the caller's object.
engine::routine::Routine AdvertisementManager::WaitUntilInitialized(Callback onDone) {
    co_await engine::routine::Wait::until(
        [] { return CorvaneInternal::Advertisement()->IsSdkInitialized(); });
    if (onDone) {
        onDone();
    }
}

void AdvertisementManager::SetBannerDisplayed(bool displayed) {
    if (displayed == _bannerDisplayed) {
        return;
    }
    // Stored before the strip is switched, so code run by setActive already reads the new value,
    // and kept up to date even when there is no strip.
    _bannerDisplayed = displayed;
    if (BannerBackground) {
        BannerBackground->setActive(displayed);
    }
}

} // namespace Corvane::PomelSDK::Advertisement
