#pragma once

#include "engine/math/Random.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "services/ads/AdFormat.h"
#include "services/ads/Impression.h"
#include "services/ads/SimulatedAdNetworkConfig.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace engine::runtime {
class Engine;
}

namespace services::ads {

// A stand-in for a mediation network: it starts up after a delay, loads each format on its own
// (load time, fill rate, retry after a no-fill), shows and hides a banner, and plays
// interstitials and rewarded videos that take real time. Its timing runs on the engine's
// routines (real-time waits), so every answer arrives on the main thread from the frame loop,
// never inside the request, and each request is answered exactly once (a banner request only
// when the banner shows). Random draws come from its own generator, seeded at construction.
class SimulatedAdNetwork {
public:
    using ResultCallback = std::function<void(bool)>;
    using RewardCallback = std::function<void(RewardResult)>;
    using ImpressionCallback = std::function<void(const Impression&)>;

    static constexpr const char* kNetworkName = "SimulatedNetwork";
    static constexpr const char* kCountryCode = "ZZ";

    enum class SlotState { Idle, Loading, Ready, Showing };

    struct Counters {
        std::array<int, 3> loadsStarted{};
        std::array<int, 3> noFills{};
        std::array<int, 3> impressions{};
    };

    SimulatedAdNetwork(SimulatedAdNetworkConfig config, std::uint32_t seed);
    ~SimulatedAdNetwork();
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    // Ad-unit names reported with impressions (never logged).
    void setAdUnit(AdFormat format, std::string adUnit);
    // Called for every impression, before the show's own answer.
    void setImpressionListener(ImpressionCallback listener) { onImpression_ = std::move(listener); }

    // Starts the network; onDone(true) when ready, onDone(false) when start-up failed. A second
    // call while starting or started answers with the outcome too.
    void initialize(ResultCallback onDone);
    bool isInitialized() const { return initialized_; }

    bool isReady(AdFormat format) const { return slot(format) == SlotState::Ready; }
    SlotState slot(AdFormat format) const { return slots_[index(format)]; }

    // The banner shows as soon as one is loaded; onShown(true) then. Before start-up completes,
    // or when start-up failed, onShown(false).
    void showBanner(ResultCallback onShown);
    // Hides the banner and drops pending banner requests.
    void hideBanner();
    bool isBannerVisible() const { return bannerVisible_; }

    // onClosed(true) once a loaded interstitial played to its end; false when none was ready,
    // another full-screen advertisement is playing, or it failed to play.
    void showInterstitial(ResultCallback onClosed);
    // Earned at the end of the video, Cancelled when the player closes it early, Failed when
    // none was ready, another is playing, or it failed to play.
    void showRewarded(RewardCallback onClosed);
    bool isShowingFullScreen() const { return fullScreenShowing_; }

    void setUserConsent(bool consent) { consent_ = consent; }
    bool userConsent() const { return consent_; }

    const Counters& counters() const { return counters_; }
    const SimulatedAdNetworkConfig& config() const { return config_; }

private:
    static std::size_t index(AdFormat format) { return static_cast<std::size_t>(format); }

    engine::routine::RoutineHandle start(engine::routine::Routine routine);
    engine::routine::Routine startUp();
    engine::routine::Routine load(AdFormat format);
    engine::routine::Routine waitForBanner(ResultCallback onShown);
    engine::routine::Routine answerNextFrame(ResultCallback onDone, bool result);
    engine::routine::Routine answerRewardNextFrame(RewardCallback onDone, RewardResult result);
    engine::routine::Routine playInterstitial(ResultCallback onClosed);
    engine::routine::Routine playRewarded(RewardCallback onClosed);
    void report(AdFormat format);
    double loadTime(AdFormat format) const;
    float fillRate(AdFormat format) const;

    SimulatedAdNetworkConfig config_;
    engine::math::Random random_;
    engine::runtime::Engine* engine_ = nullptr;
    engine::routine::OwnerKey owner_;
    std::array<SlotState, 3> slots_{SlotState::Idle, SlotState::Idle, SlotState::Idle};
    std::array<std::string, 3> adUnits_;
    ImpressionCallback onImpression_;
    std::vector<ResultCallback> initializeWaiters_;
    Counters counters_;
    bool starting_ = false;
    bool started_ = false; // start-up finished, successfully or not
    bool initialized_ = false;
    bool bannerVisible_ = false;
    bool fullScreenShowing_ = false;
    bool consent_ = true;
    // Bumped by hideBanner(): banner waits of an older generation give up.
    std::uint64_t bannerGeneration_ = 0;
};

} // namespace services::ads
