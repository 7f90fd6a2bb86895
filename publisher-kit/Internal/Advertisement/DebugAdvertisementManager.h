#pragma once

#include "engine/object/Ref.h"
#include "publisher-kit/Internal/Advertisement/AdvertisementBase.h"
#include "publisher-kit/Internal/Advertisement/InterstitialDebugType.h"

#include <memory>
#include <vector>

namespace Corvane::Internal::Advertisement {

class DebugInterstitial;

// An adapter without a network: always has advertisements, shows the banner background alone,
// and plays full-screen advertisements as an on-screen panel ("Debug/DebugInterstitial") whose
// close button unlocks after 3 seconds (7 for a rewarded video).
class DebugAdvertisementManager : public AdvertisementBase {
public:
    static constexpr const char* kPanelTemplate = "Debug/DebugInterstitial";
    static constexpr float kInterstitialTimer = 3;
    static constexpr float kRewardedVideoTimer = 7;

    void Initialize() override;
    bool IsInterstitialAvailable() override { return true; }
    void ShowInterstitial(ResultCallback onShown) override;
    bool IsRewardedVideoAvailable() override { return true; }
    void ShowRewardedVideo(ResultCallback onRewardedFinished) override;
    void ShowBanner(Callback onShown) override;
    void HideBanner(Callback onHidden) override;
    void ShowTestSuite() override;
    void RefreshUserConsent(bool result) override;

private:
    // One panel on screen and the answer it owes.
    struct OpenPanel {
        DebugAdvertisementManager* owner = nullptr;
        engine::object::Ref<DebugInterstitial> panel;
        ResultCallback onClosed;
        void OnInterstitialClosed(bool success);
    };

    void showPanel(float timer, InterstitialDebugType type, ResultCallback onClosed);
    void forget(const OpenPanel* open);

    std::vector<std::unique_ptr<OpenPanel>> open_;
};

} // namespace Corvane::Internal::Advertisement
