#pragma once

#include "publisher-kit/Internal/Advertisement/AdvertisementBase.h"
#include "services/ads/SimulatedAdNetwork.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Corvane::Internal::Advertisement {

// The adapter over the simulated mediation network (services::ads): the network's settings
// come from the "SimulatedAdNetwork" resource, its seed from the engine's random source, its
// ad units from the kit's configuration of the running platform. Impressions are reported to
// the internal analytics manager; a rewarded video answers true only when earned.
class SimulatedAdvertisementManager : public AdvertisementBase {
public:
    // Settings from the resource, seed from the shared random source.
    SimulatedAdvertisementManager();
    SimulatedAdvertisementManager(services::ads::SimulatedAdNetworkConfig config,
                                  std::uint32_t seed);

    void Initialize() override;
    bool IsInterstitialAvailable() override;
    void ShowInterstitial(ResultCallback onShown) override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(ResultCallback onRewardedFinished) override;
    void ShowBanner(Callback onShown) override;
    void HideBanner(Callback onHidden) override;
    void ShowTestSuite() override;
    void RefreshUserConsent(bool result) override;

    services::ads::SimulatedAdNetwork& Network() { return *network_; }

private:
    void onImpression(const services::ads::Impression& impression);

    std::unique_ptr<services::ads::SimulatedAdNetwork> network_;
    std::optional<services::ads::Impression> lastRewardedImpression_;
    bool initializeRequested_ = false;
};

} // namespace Corvane::Internal::Advertisement
