#pragma once

#include "engine/core/Component.h"
#include "publisher-kit/Internal/Analytics/IAnalyticsManager.h"
#include "services/attribution/AttributionReceiver.h"

namespace Corvane::Internal::Analytics {

// The adapter to the attribution service (services::attribution::AttributionService), a
// component on the kit's persistent attribution object (made by SDKSetup, found by the
// internal analytics manager by its name). Sends the install, session, consent and ad
// impression reports; level and custom reports are not used by the attribution service. It is
// the receiver of the service's answers and steps the service every frame.
class AttributionManager : public engine::core::Component,
                           public IAnalyticsManager,
                           public services::attribution::AttributionReceiver {
public:
    CLIMB_REFLECTED(AttributionManager);

    static constexpr const char* kObjectName = "CorvaneAttribution";

    bool IsInitialized() const override { return isInitialized_; }
    void SetIsInitialized(bool value) override { isInitialized_ = value; }
    // Initialises and starts the service with the key of the running platform's configuration
    // (no key without the kit's configuration).
    void Initialize() override;
    // "af_ads_watched" / "af_ads_banner_watched" with the placement and, when there is
    // impression data, the revenue, ad unit, country and network.
    void InterstitialShowed(const std::string& impressionData, const std::string& adUnit,
                            const std::string& countryCode,
                            const std::string& networkName) override;
    void RewardVideoValidated(const std::string& impressionData, const std::string& adUnit,
                              const std::string& countryCode,
                              const std::string& networkName) override;
    void BannerLoaded(const std::string& impressionData, const std::string& adUnit,
                      const std::string& countryCode, const std::string& networkName) override;
    void ApplicationInstalled() override;
    void ApplicationSession() override;
    void SendAttResult(const std::string& eventName) override;
    void LevelStarted(const std::string& levelName) override;
    void LevelPassed(const std::string& levelName, int score) override;
    void LevelFailed(const std::string& levelName, int score) override;
    void CustomEvent(const std::string& eventName) override;
    void CustomEvent(const std::string& eventName, float eventValue) override;

    void onInstallAttribution(const services::attribution::EventValues& attribution) override;
    void onAttributionFailed(std::string_view reason) override;

protected:
    void onUpdate() override;
    void onDestroy() override;

private:
    void adWatched(const char* eventName, const char* placement, const std::string& impressionData,
                   const std::string& adUnit, const std::string& countryCode,
                   const std::string& networkName);
    static void notUsed(const char* report);

    bool isInitialized_ = false;
};

} // namespace Corvane::Internal::Analytics
