/*
 * Runs the kit's internal manager on top of the simulated network and checks that start-up,
 * loading, showing and answers come through at the right times. Each test initialises the manager,
 * steps the game clock past the start-up and load times, then makes a request and checks for its
 * answer just before and after it is due. Delays are whole seconds, and checks sit a little to
 * either side of them.
 */
#include "KitFixture.h"
#include "publisher-kit/Internal/Advertisement/AdvertisementManager.h"
#include "publisher-kit/Internal/Advertisement/AdvertisementSetting.h"
#include "publisher-kit/Internal/Advertisement/SimulatedAdvertisementManager.h"

#include <optional>

namespace {

using namespace Corvane::Internal::Advertisement;
using services::ads::SimulatedAdNetworkConfig;

// Fill and failure rates are fixed at 1 and 0, and callers pass 0 or 1 for the cancel rate, so the
// outcome does not hang on the random seed.
SimulatedAdNetworkConfig config(float cancelRate) {
    SimulatedAdNetworkConfig c;
    c.initializationDelay = 1;
    c.bannerLoadTime = c.interstitialLoadTime = c.rewardedLoadTime = 1;
    c.bannerFillRate = c.interstitialFillRate = c.rewardedFillRate = 1;
    c.interstitialDuration = 5;
    c.rewardedDuration = 10;
    c.rewardedCancelAfter = 2;
    c.showFailureRate = 0;
    c.rewardedCancelRate = cancelRate;
    return c;
}

class SimulatedAdvertisementTest : public kittest::KitFixture {};

TEST_F(SimulatedAdvertisementTest, ResourceSelectsTheSimulatedNetworkWithItsSettings) {
    auto adapter = AdvertisementSetting::CreateAdapter(AdvertisementAdapterKind::Simulated);
    auto* simulated = dynamic_cast<SimulatedAdvertisementManager*>(adapter.get());
    ASSERT_NE(simulated, nullptr);
    // The value differs from the 1 s used by config(), so it shows that the settings were read
    // from the resource.
    EXPECT_DOUBLE_EQ(simulated->Network().config().initializationDelay, 1.5); // from the resource
    EXPECT_NE(simulated->Configuration(), nullptr);
}

// Through the kit's internal manager: ready after the network's start-up, availability from
// its loads, and a rewarded video that is true only when earned.
struct RewardCase {
    // Becomes the suffix of the generated test name, so it may contain only letters, digits and
    // underscores and must be unique.
    const char* name;
    float cancelRate;
    bool rewarded;
};

class SimulatedRewardTest : public SimulatedAdvertisementTest,
                            public ::testing::WithParamInterface<RewardCase> {};

TEST_P(SimulatedRewardTest, RewardedAnswersTrueOnlyWhenEarned) {
    AdvertisementManager manager(
        std::make_unique<SimulatedAdvertisementManager>(config(GetParam().cancelRate), 5));
    manager.Initialize();
    EXPECT_FALSE(manager.IsSdkInitialized());
    seconds(1.1);
    EXPECT_TRUE(manager.IsSdkInitialized());
    // At 1.1 s start-up has finished, but the 1 s load began only then, so a video is not ready
    // until about 2 s; the next check is at 2.2 s.
    EXPECT_FALSE(manager.IsRewardedVideoAvailable());
    seconds(1.1);
    EXPECT_TRUE(manager.IsRewardedVideoAvailable());
    std::optional<bool> rewarded;
    manager.ShowRewardedVideo([&rewarded](bool r) { rewarded = r; });
    // Showing uses up the loaded video, so availability drops at once, before any frame runs.
    EXPECT_FALSE(manager.IsRewardedVideoAvailable());
    // Long enough for both cases: a cancelled video ends after 2 s and an earned one after 10 s.
    // An unanswered request would leave the optional empty and fail the comparison.
    seconds(11);
    EXPECT_EQ(rewarded, GetParam().rewarded);
}

INSTANTIATE_TEST_SUITE_P(Cases, SimulatedRewardTest,
                         ::testing::Values(RewardCase{"Earned", 0, true},
                                           RewardCase{"Cancelled", 1, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SimulatedAdvertisementTest, BannerCallsBackOnceShownAndInterstitialTakesItsTime) {
    AdvertisementManager manager(std::make_unique<SimulatedAdvertisementManager>(config(0), 5));
    manager.Initialize();
    seconds(1.1); // the public tier asks for banners once the network is ready
    ASSERT_TRUE(manager.IsSdkInitialized());
    int shown = 0;
    manager.ShowBanner([&shown] { ++shown; });
    // The banner's load ends at about 2 s. This step reaches 1.6 s, when it is still loading, and
    // the next reaches 2.2 s.
    seconds(0.5);
    EXPECT_EQ(shown, 0); // banner still loading
    seconds(0.6);
    EXPECT_EQ(shown, 1);
    std::optional<bool> answer;
    manager.ShowInterstitial([&answer](bool ok) { answer = ok; });
    // The interstitial lasts 5 s: 48 frames stop short of its end, and 4 more reach 5.2 s, when
    // the answer must be there.
    seconds(4.8);
    EXPECT_EQ(answer, std::nullopt);
    seconds(0.4);
    EXPECT_EQ(answer, true);
}

} // namespace
