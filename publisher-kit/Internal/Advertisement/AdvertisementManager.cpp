/*
 * Forwards advertisement requests to the one adapter it owns and answers them itself when there is
 * none. An interstitial request first passes a delay check; the adapter's answer then goes through
 * a wrapper that calls the caller back and stamps _lastInterstitialShowed. Rewarded videos write
 * the same stamp, so both kinds push back the next interstitial. The availability queries share a
 * flag that limits their missing-adapter warning to one.
 */
#include "publisher-kit/Internal/Advertisement/AdvertisementManager.h"

#include "engine/log/Log.h"
#include "publisher-kit/CorvaneCustomConstants.h"
#include "publisher-kit/Internal/Analytics/AnalyticsManager.h"
#include "publisher-kit/Internal/CorvaneInternal.h"

#include <limits>
#include <string>

namespace Corvane::Internal::Advertisement {

namespace {

constexpr const char* kNotPresent = "Advertisement configuration not present";
// The rewarded-video and test-suite paths have always logged this spelling; log readers and
// dashboards match it, so it stays.
constexpr const char* kNoPresent = "Advertisement configuration no present";

// Read anew at each interstitial request, so a changed constant counts from the next one; without
// constants the delay is 30 seconds.
int interstitialDelay() {
    CorvaneCustomConstants* constants = CorvaneInternal::ConfigurationConstants();
    return constants != nullptr ? constants->InterstitialDelay
                                : CorvaneCustomConstants::kDefaultInterstitialDelay;
}

} // namespace

AdvertisementManager::AdvertisementManager(std::unique_ptr<AdvertisementBase> advertisement)
    : _advertisement(std::move(advertisement)) {}

void AdvertisementManager::Initialize() {
    if (!_advertisement) {
        engine::log::Log::warning(kNotPresent);
        return;
    }
    _advertisement->Initialize();
}

void AdvertisementManager::warnPolledWithoutAdapter() {
    // Polled every frame: the missing adapter never comes back, so once says it all.
    if (!polledWithoutAdapter_) {
        polledWithoutAdapter_ = true;
        engine::log::Log::warning(kNotPresent);
    }
}

bool AdvertisementManager::IsInterstitialAvailable() {
    if (!_advertisement) {
        warnPolledWithoutAdapter();
        return false;
    }
    return _advertisement->IsInterstitialAvailable();
}

bool AdvertisementManager::IsRewardedVideoAvailable() {
    if (!_advertisement) {
        warnPolledWithoutAdapter();
        return false;
    }
    return _advertisement->IsRewardedVideoAvailable();
}

double AdvertisementManager::secondsSinceLastFullScreen() const {
    // kNever is a marker and is not subtracted from. Infinity is below no delay, so the first
    // interstitial passes the check.
    if (_lastInterstitialShowed == kNever) {
        return std::numeric_limits<double>::infinity();
    }
    return engine::time::WallClock::secondsBetween(_lastInterstitialShowed,
                                                   engine::time::WallClock::localNow());
}

void AdvertisementManager::ShowInterstitial(ResultCallback onShown) {
    if (!_advertisement) {
        if (onShown) {
            onShown(false);
        }
        engine::log::Log::warning(kNotPresent);
        return;
    }
    // With a delay of 30, a request 29.5 seconds after the stamp is answered false without
    // reaching the adapter, and one at 30 seconds goes through.
    if (secondsSinceLastFullScreen() < interstitialDelay()) {
        if (onShown) {
            onShown(false);
        }
        return;
    }
    // The wrapper captures this, so the manager must still exist when the adapter answers.
    _advertisement->ShowInterstitial([this, onShown = std::move(onShown)](bool result) {
        if (onShown) {
            onShown(result);
        }
        // Stamped after the caller's callback returns, so time spent in the callback does not use
        // up the delay.
        _lastInterstitialShowed = engine::time::WallClock::localNow();
    });
}

// There is no delay check here: a rewarded video may directly follow an interstitial, but its own
// end restarts the delay for the next interstitial.
void AdvertisementManager::ShowRewardedVideo(ResultCallback onRewardedFinished) {
    if (!_advertisement) {
        if (onRewardedFinished) {
            onRewardedFinished(false);
        }
        engine::log::Log::warning(kNoPresent);
        return;
    }
    _advertisement->ShowRewardedVideo(
        [this, onRewardedFinished = std::move(onRewardedFinished)](bool rewarded) {
            if (onRewardedFinished) {
                onRewardedFinished(rewarded);
            }
            _lastInterstitialShowed = engine::time::WallClock::localNow();
        });
}

void AdvertisementManager::ShowBanner(Callback onShown) {
    if (!_advertisement) {
        // This callback carries no result, so a caller can't tell from it that no adapter was
        // there.
        if (onShown) {
            onShown();
        }
        engine::log::Log::warning(kNotPresent);
        return;
    }
    _advertisement->ShowBanner([onShown = std::move(onShown)] {
        // Reported when the adapter confirms the banner, ahead of the caller's callback; the path
        // without an adapter sends no such event.
        CorvaneInternal::Analytics()->BannerLoaded("", "", "", "");
        if (onShown) {
            onShown();
        }
    });
}

void AdvertisementManager::HideBanner(Callback) {
    if (_advertisement) {
        _advertisement->HideBanner(nullptr);
    }
}

void AdvertisementManager::ShowTestSuite() {
    if (!_advertisement) {
        engine::log::Log::warning(kNoPresent);
        return;
    }
    _advertisement->ShowTestSuite();
}

void AdvertisementManager::RefreshUserConsent(bool result) {
    if (_advertisement) {
        _advertisement->RefreshUserConsent(result);
    }
}

// Reads the adapter's flag, which is separate from the one this class inherits from
// AdvertisementBase.
bool AdvertisementManager::IsSdkInitialized() const {
    return _advertisement && _advertisement->IsInitialized();
}

} // namespace Corvane::Internal::Advertisement
