#pragma once

#include "engine/object/Ref.h"
#include "publisher-kit/Internal/Configuration/ConfigType.h"
#include "publisher-kit/Internal/Configuration/GameInfos.h"

#include <functional>

namespace Corvane::Internal::Advertisement {

// What the kit asks of an advertising network adapter. Every callback may be empty; an
// adapter calls each given callback once, on the main thread, from the frame loop (never from
// inside the request unless the answer is known at once), and reports a rewarded video as true
// only when the reward was earned.
class AdvertisementBase {
public:
    using Callback = std::function<void()>;
    using ResultCallback = std::function<void(bool)>;

    // Takes the kit's configuration (none when absent) and the Android platform type.
    AdvertisementBase();
    virtual ~AdvertisementBase() = default;
    AdvertisementBase(const AdvertisementBase&) = delete;
    AdvertisementBase& operator=(const AdvertisementBase&) = delete;

    Configuration::ConfigType ConfigurationType() const { return configurationType_; }
    void SetConfigurationType(Configuration::ConfigType type) { configurationType_ = type; }
    // The kit's configuration, or none.
    Configuration::GameInfos* Configuration() const { return configuration_.get(); }
    void SetConfiguration(Configuration::GameInfos* configuration) {
        configuration_ = configuration;
    }
    bool IsInitialized() const { return isInitialized_; }
    void SetIsInitialized(bool initialized) { isInitialized_ = initialized; }

    // Starts the network; IsInitialized turns true when it is ready.
    virtual void Initialize() = 0;
    virtual bool IsInterstitialAvailable() = 0;
    // onShown(true) when shown, onShown(false) when not.
    virtual void ShowInterstitial(ResultCallback onShown) = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    // onRewardedFinished(true) only when the reward was earned.
    virtual void ShowRewardedVideo(ResultCallback onRewardedFinished) = 0;
    virtual void ShowBanner(Callback onShown) = 0;
    virtual void HideBanner(Callback onHidden) = 0;
    // Opens the network's own test screen.
    virtual void ShowTestSuite() = 0;
    // Passes a new privacy-consent answer to the network.
    virtual void RefreshUserConsent(bool result) = 0;

private:
    Configuration::ConfigType configurationType_ = Configuration::ConfigType::Android;
    engine::object::Ref<Configuration::GameInfos> configuration_;
    bool isInitialized_ = false;
};

} // namespace Corvane::Internal::Advertisement
