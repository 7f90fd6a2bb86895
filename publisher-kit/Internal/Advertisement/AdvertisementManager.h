#pragma once

#include "engine/time/WallClock.h"
#include "publisher-kit/Internal/Advertisement/AdvertisementBase.h"

#include <memory>

namespace Corvane::Internal::Advertisement {

// The kit's internal advertisement tier: holds the one network adapter (or none), chosen at
// construction, and keeps the kit's minimum delay between full-screen advertisements, measured
// on the local clock from the end of the last interstitial or rewarded video.
class AdvertisementManager : public AdvertisementBase {
public:
    explicit AdvertisementManager(std::unique_ptr<AdvertisementBase> advertisement = nullptr);

    // "Never": the minimum date-time, before any other.
    static constexpr engine::time::WallClock::LocalTime kNever =
        engine::time::WallClock::LocalTime::min();

    void Initialize() override;
    bool IsInterstitialAvailable() override;
    void ShowInterstitial(ResultCallback onShown) override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(ResultCallback onRewardedFinished) override;
    void ShowBanner(Callback onShown) override;
    void HideBanner(Callback onHidden) override;
    void ShowTestSuite() override;
    void RefreshUserConsent(bool result) override;

    // True when there is an adapter and its network is ready.
    bool IsSdkInitialized() const;

    AdvertisementBase* Adapter() const { return _advertisement.get(); }
    engine::time::WallClock::LocalTime LastInterstitialShowed() const {
        return _lastInterstitialShowed;
    }

private:
    // Seconds from the end of the last full-screen advertisement to now (infinite before any).
    double secondsSinceLastFullScreen() const;
    // The availability queries' warning without an adapter, given once for both.
    void warnPolledWithoutAdapter();

    std::unique_ptr<AdvertisementBase> _advertisement;
    engine::time::WallClock::LocalTime _lastInterstitialShowed = kNever;
    bool polledWithoutAdapter_ = false;
};

} // namespace Corvane::Internal::Advertisement
