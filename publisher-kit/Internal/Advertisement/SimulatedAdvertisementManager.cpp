/*
 * Connects the kit's advertisement interface to a simulated network and turns its impressions into
 * analytics reports. Initialize hands over the ad unit ids and starts the network, whose callback
 * sets the initialized state. Interstitial impressions are reported as they arrive. A rewarded
 * impression is held in lastRewardedImpression_ until the video's result is known, and is reported
 * only if the reward was earned. Reporting therefore relies on the impression arriving before the
 * result.
 */
#include "publisher-kit/Internal/Advertisement/SimulatedAdvertisementManager.h"

#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "publisher-kit/Internal/Analytics/AnalyticsManager.h"
#include "publisher-kit/Internal/CorvaneInternal.h"
#include "services/ads/SimulatedAdNetworkSettings.h"

#include <fmt/format.h>

namespace Corvane::Internal::Advertisement {

using services::ads::AdFormat;
using services::ads::RewardResult;

SimulatedAdvertisementManager::SimulatedAdvertisementManager()
    : SimulatedAdvertisementManager(services::ads::SimulatedAdNetworkSettings::loadConfig(),
                                    engine::math::Random::shared().nextUInt()) {}

// Takes the settings and seed from the caller, so neither the resource nor the shared random
// source is touched.
SimulatedAdvertisementManager::SimulatedAdvertisementManager(
    services::ads::SimulatedAdNetworkConfig config, std::uint32_t seed)
    : network_(std::make_unique<services::ads::SimulatedAdNetwork>(config, seed)) {
    // Installed at construction, ahead of any show request. Capturing this is sound because the
    // network belongs to this object and is destroyed with it.
    network_->setImpressionListener(
        [this](const services::ads::Impression& impression) { onImpression(impression); });
}

void SimulatedAdvertisementManager::Initialize() {
    if (initializeRequested_) {
        return;
    }
    // Set before the network answers, so a second call during startup does nothing. It stays set
    // after a failed start, so later calls do not retry.
    initializeRequested_ = true;
    // The ids are passed on before the network starts. Without a configuration this step is
    // skipped and the network is started all the same.
    if (Configuration::GameInfos* infos = Configuration()) {
        const Configuration::GameConfiguration& units =
            infos->GetConfiguration(ConfigurationType());
        network_->setAdUnit(AdFormat::Banner, units.BannerId);
        network_->setAdUnit(AdFormat::Interstitial, units.InterstitialId);
        network_->setAdUnit(AdFormat::Rewarded, units.RewardedVideoId);
    }
    network_->initialize([this](bool ready) {
        SetIsInitialized(ready);
        if (ready) {
            engine::log::Log::info("Simulated advertisement network ready");
        } else {
            engine::log::Log::warning("Simulated advertisement network failed to start");
        }
    });
}

bool SimulatedAdvertisementManager::IsInterstitialAvailable() {
    return network_->isReady(AdFormat::Interstitial);
}

bool SimulatedAdvertisementManager::IsRewardedVideoAvailable() {
    return network_->isReady(AdFormat::Rewarded);
}

void SimulatedAdvertisementManager::ShowInterstitial(ResultCallback onShown) {
    network_->showInterstitial([onShown = std::move(onShown)](bool shown) {
        if (onShown) {
            onShown(shown);
        }
    });
}

void SimulatedAdvertisementManager::ShowRewardedVideo(ResultCallback onRewardedFinished) {
    network_->showRewarded(
        [this, onRewardedFinished = std::move(onRewardedFinished)](RewardResult result) {
            // Only an earned reward counts as a validated rewarded video.
            if (result == RewardResult::Earned && lastRewardedImpression_) {
                // Copied and cleared before the report goes out, so the held impression is already
                // gone while the analytics adapters run.
                const services::ads::Impression impression = *lastRewardedImpression_;
                lastRewardedImpression_.reset();
                CorvaneInternal::Analytics()->RewardVideoValidated(
                    fmt::format("{}", impression.revenue), impression.adUnit,
                    impression.countryCode, impression.networkName);
            }
            // Also drops the impression of a video that earned nothing. Left in place, it could be
            // reported for a later video that earned its reward without an impression of its own.
            lastRewardedImpression_.reset();
            if (onRewardedFinished) {
                // The answer depends on the result alone: an earned reward is answered true even
                // if no impression was held and nothing was reported.
                onRewardedFinished(result == RewardResult::Earned);
            }
        });
}

void SimulatedAdvertisementManager::ShowBanner(Callback onShown) {
    network_->showBanner([onShown = std::move(onShown)](bool shown) {
        // Callback has no way to carry a failure, so a banner that was not shown gives no answer.
        // This also keeps the internal manager from reporting a banner load, as it does that in
        // this callback.
        if (shown && onShown) {
            onShown();
        }
    });
}

void SimulatedAdvertisementManager::HideBanner(Callback onHidden) {
    network_->hideBanner();
    if (onHidden) {
        onHidden();
    }
}

void SimulatedAdvertisementManager::ShowTestSuite() {
    engine::log::Log::warning("The simulated advertisement network has no test suite");
}

void SimulatedAdvertisementManager::RefreshUserConsent(bool result) {
    network_->setUserConsent(result);
}

void SimulatedAdvertisementManager::onImpression(const services::ads::Impression& impression) {
    // Banner impressions are reported by the internal manager when the banner shows.
    if (impression.format == AdFormat::Banner) {
        return;
    }
    // Only stored here; the callback in ShowRewardedVideo decides whether it is reported. A newer
    // rewarded impression replaces one still held.
    if (impression.format == AdFormat::Rewarded) {
        lastRewardedImpression_ = impression;
        return;
    }
    // An interstitial has no reward to wait for, so the impression itself is the event. The
    // revenue is sent as text, for example 0.25 as "0.25".
    CorvaneInternal::Analytics()->InterstitialShowed(fmt::format("{}", impression.revenue),
                                                     impression.adUnit, impression.countryCode,
                                                     impression.networkName);
}

} // namespace Corvane::Internal::Advertisement
