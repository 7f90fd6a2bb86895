/*
 * Checks the simulated advertisement network by itself: start-up, loading and retries, full-screen
 * playback, banners and the way callers are answered. Each format has a slot that loads after
 * start-up, is used up by a full-screen show and then loads again. Answers are delivered from the
 * frame loop and not inside the request, so tests make a request, step frames and then look at
 * what was recorded. Rates of 0 or 1 force an outcome, and one test uses a rate between them to
 * check that the seed decides the draws.
 */
#include "services/ads/SimulatedAdNetwork.h"

#include "engine/support/EngineFixture.h"
#include "engine/time/Time.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using services::ads::AdFormat;
using services::ads::Impression;
using services::ads::RewardResult;
using services::ads::SimulatedAdNetwork;
using services::ads::SimulatedAdNetworkConfig;

// A network that never fails unless told: everything fills, nothing is cancelled.
SimulatedAdNetworkConfig reliable() {
    SimulatedAdNetworkConfig c;
    c.initializationDelay = 1.0;
    c.bannerLoadTime = 1.0;
    c.interstitialLoadTime = 2.0;
    c.rewardedLoadTime = 2.0;
    c.bannerFillRate = c.interstitialFillRate = c.rewardedFillRate = 1.0f;
    c.retryDelay = 5.0;
    c.interstitialDuration = 5.0;
    c.rewardedDuration = 15.0;
    c.showFailureRate = 0;
    c.rewardedCancelRate = 0;
    c.rewardedCancelAfter = 3.0;
    return c;
}

class SimulatedAdNetworkTest : public engine::testing::EngineFixture {
protected:
    void seconds(double s) { frames(static_cast<int>(s / kStep + 0.5)); }
    // A started network with every format loaded.
    SimulatedAdNetwork& ready(SimulatedAdNetworkConfig config = reliable()) {
        // Builds the network in the fixture, so the returned reference stays valid until the test
        // ends or ready is called again, which destroys the earlier one. The second argument is
        // the random seed.
        network_.emplace(config, 7);
        network_->setImpressionListener([this](const Impression& i) { impressions_.push_back(i); });
        network_->initialize(nullptr);
        // With the reliable settings this is 1 + 3 = 4 s; the slowest load takes 2 s after
        // start-up, which leaves a second to spare. A format whose fill rate is 0 is still empty
        // afterwards.
        seconds(config.initializationDelay + 3);
        return *network_;
    }
    // Optional because the network is created inside a test, with that test's settings, and not
    // together with the fixture.
    std::optional<SimulatedAdNetwork> network_;
    std::vector<Impression> impressions_;
};

TEST_F(SimulatedAdNetworkTest, StartsAfterItsDelayAndAnswersEveryCallerOnceFromTheFrameLoop) {
    SimulatedAdNetwork network(reliable(), 1);
    std::vector<bool> answers;
    network.initialize([&](bool ok) { answers.push_back(ok); });
    // A second call during start-up joins the one in progress: both callers are answered when the
    // single 1 s delay ends, and neither is answered twice.
    network.initialize([&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.empty());
    seconds(0.9);
    EXPECT_FALSE(network.isInitialized());
    seconds(0.2);
    EXPECT_TRUE(network.isInitialized());
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    network.initialize([&](bool ok) { answers.push_back(ok); }); // after start-up: next frame
    EXPECT_EQ(answers.size(), 2u);
    frames(1);
    EXPECT_EQ(answers.size(), 3u);
}

TEST_F(SimulatedAdNetworkTest, FailedStartUpRefusesEveryRequest) {
    SimulatedAdNetworkConfig config = reliable();
    config.initializationFails = true;
    SimulatedAdNetwork network(config, 1);
    std::optional<bool> started, banner, interstitial;
    std::optional<RewardResult> rewarded;
    network.initialize([&](bool ok) { started = ok; });
    // Well past the 1 s delay, so the requests below meet a start-up that has already failed and
    // not one still running.
    seconds(5);
    network.showBanner([&](bool ok) { banner = ok; });
    network.showInterstitial([&](bool ok) { interstitial = ok; });
    network.showRewarded([&](RewardResult r) { rewarded = r; });
    frames(1);
    EXPECT_EQ(started, false);
    EXPECT_EQ(banner, false);
    EXPECT_EQ(interstitial, false);
    EXPECT_EQ(rewarded, RewardResult::Failed);
    // Index 1 is the interstitial's counter. After a failed start-up no load may begin, so it
    // stays at 0.
    EXPECT_EQ(network.counters().loadsStarted[1], 0);
}

// Each format loads in its own time; a no-fill retries after the retry delay.
TEST_F(SimulatedAdNetworkTest, FillRateDecidesWhetherALoadSucceeds) {
    SimulatedAdNetworkConfig config = reliable();
    config.interstitialFillRate = 0.0f;
    SimulatedAdNetwork network(config, 1);
    network.initialize(nullptr);
    // Brings the clock to 2.1 s. Loads start together at 1 s, so the banner is ready at 2 s and
    // the rewarded video at 3 s, which the next step passes.
    seconds(1.0 + 1.1); // start-up, then the banner's 1 s load
    EXPECT_TRUE(network.isReady(AdFormat::Banner));
    EXPECT_FALSE(network.isReady(AdFormat::Rewarded)); // 2 s load still running
    seconds(1.0);
    EXPECT_TRUE(network.isReady(AdFormat::Rewarded));
    // Interstitial: load 2 s, no fill, wait 5 s, again... over 21 s: three attempts.
    seconds(21 - 3.1);
    EXPECT_FALSE(network.isReady(AdFormat::Interstitial));
    // Attempts run from 1 to 3 s, 8 to 10 s and 15 to 17 s, each ending without a fill and
    // followed by a 5 s wait. A fourth would start at 22 s, after the clock stops at 21 s, so
    // starts and no-fills both equal 3.
    EXPECT_EQ(network.counters().loadsStarted[1], 3);
    EXPECT_EQ(network.counters().noFills[1], 3);
}

TEST_F(SimulatedAdNetworkTest, SameSeedSameFills) {
    SimulatedAdNetworkConfig config = reliable();
    config.interstitialFillRate = 0.5f;
    config.retryDelay = 0.5;
    // Each call makes a fresh network, so two runs share nothing but the settings and the seed,
    // and equal results must come from the seed.
    auto noFillsWith = [&](std::uint32_t seed) {
        SimulatedAdNetwork network(config, seed);
        network.initialize(nullptr);
        int played = 0;
        for (int i = 0; i < 40; ++i) {
            // Asks once a second for 40 s, far more often than a 5 s interstitial can play.
            // Requests made while one is playing or none is loaded are refused and add 0, so
            // played counts completed shows.
            network.showInterstitial([&](bool ok) { played += ok ? 1 : 0; });
            seconds(1);
        }
        return std::vector<int>{network.counters().noFills[1], played};
    };
    std::vector<int> first = noFillsWith(42);
    EXPECT_EQ(first, noFillsWith(42));
    // Guards against an empty match: with a fill rate of 0.5 the run must include both failed
    // loads and completed shows, or comparing two runs would prove little.
    EXPECT_GT(first[0], 0);
    EXPECT_GT(first[1], 0);
}

TEST_F(SimulatedAdNetworkTest, InterstitialPlaysForItsDurationInRealTimeThenReloads) {
    SimulatedAdNetwork& network = ready();
    std::vector<bool> answers;
    // Scaled game time stands still from here on, so the playback and reload below can finish only
    // if the network counts real time.
    engine::time::Time::setTimeScale(0); // the game is paused under the advertisement
    network.showInterstitial([&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(network.isShowingFullScreen());
    std::optional<bool> second;
    network.showInterstitial([&](bool ok) { second = ok; });
    seconds(4.9);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(second, false); // one full-screen advertisement at a time
    seconds(0.2);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_FALSE(network.isShowingFullScreen());
    // The reload begins as soon as playback ends. It takes 2 s, so the slot is ready again after
    // the next step of 2.1 s.
    EXPECT_EQ(network.slot(AdFormat::Interstitial), SimulatedAdNetwork::SlotState::Loading);
    seconds(2.1);
    EXPECT_TRUE(network.isReady(AdFormat::Interstitial));
    EXPECT_EQ(answers.size(), 1u);
    // One impression for two requests: the refused one must not be counted.
    ASSERT_EQ(impressions_.size(), 1u);
    EXPECT_EQ(impressions_[0].format, AdFormat::Interstitial);
    // The time scale is global, so it is put back to normal for whatever runs next.
    engine::time::Time::setTimeScale(1);
}

struct RewardedCase {
    const char* name;
    float failureRate;
    float cancelRate;
    // Time from the request to its answer. The test checks 0.1 s before and 0.1 s after it, so for
    // the earned case no result may exist at 14.9 s and one must at 15.1 s.
    double answeredAfter; // seconds
    RewardResult result;
};

class SimulatedRewardedTest : public SimulatedAdNetworkTest,
                              public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(SimulatedRewardedTest, EndsEarnedCancelledOrFailedOnce) {
    const RewardedCase& c = GetParam();
    SimulatedAdNetworkConfig config = reliable();
    // The rates are set before ready, which takes its settings by value; later changes to this
    // local would not reach the network.
    config.showFailureRate = c.failureRate;
    config.rewardedCancelRate = c.cancelRate;
    SimulatedAdNetwork& network = ready(config);
    std::vector<RewardResult> results;
    network.showRewarded([&](RewardResult r) { results.push_back(r); });
    EXPECT_TRUE(results.empty()); // never inside the request
    seconds(c.answeredAfter - 0.1);
    // The second condition is for the failing case, whose answer is due within 0.1 s: the step
    // above is then zero long, and an early answer is accepted.
    EXPECT_TRUE(results.empty() || c.answeredAfter <= 0.1);
    seconds(0.2);
    EXPECT_EQ(results, (std::vector<RewardResult>{c.result}));
    // Runs past the end of a full 15 s video, so a cancelled or failed one that also reported its
    // normal ending would show up as a second result.
    seconds(20);
    EXPECT_EQ(results.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimulatedRewardedTest,
    ::testing::Values(RewardedCase{"Earned", 0, 0, 15.0, RewardResult::Earned},
                      RewardedCase{"Cancelled", 0, 1, 3.0, RewardResult::Cancelled},
                      RewardedCase{"FailedToPlay", 1, 0, 0.1, RewardResult::Failed}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SimulatedAdNetworkTest, NoRewardedReadyFailsOnTheNextFrame) {
    SimulatedAdNetworkConfig config = reliable();
    config.rewardedFillRate = 0;
    // When this returns the clock is at 4 s. The only rewarded load so far failed at 3 s and the
    // retry waits until 8 s, so the slot is empty when the request comes.
    SimulatedAdNetwork& network = ready(config);
    std::optional<RewardResult> result;
    network.showRewarded([&](RewardResult r) { result = r; });
    EXPECT_EQ(result, std::nullopt);
    frames(1);
    EXPECT_EQ(result, RewardResult::Failed);
}

TEST_F(SimulatedAdNetworkTest, BannerShowsOnceLoadedAndHideDropsPendingRequests) {
    SimulatedAdNetwork network(reliable(), 3);
    network.setImpressionListener([this](const Impression& i) { impressions_.push_back(i); });
    network.initialize(nullptr);
    // Just past start-up, when the 1 s banner load has only begun. The request therefore waits: it
    // is still open half a second later and is answered once the load ends at about 2 s.
    seconds(1.05);
    std::vector<bool> shown;
    network.showBanner([&](bool ok) { shown.push_back(ok); }); // still loading
    seconds(0.5);
    EXPECT_TRUE(shown.empty());
    seconds(0.6);
    EXPECT_EQ(shown, (std::vector<bool>{true}));
    EXPECT_TRUE(network.isBannerVisible());
    network.showBanner(
        [&](bool ok) { shown.push_back(ok); }); // already up: answered, no impression
    frames(2);
    EXPECT_EQ(shown.size(), 2u);
    // The second request was answered as a success, but the banner was already on screen, so it
    // adds no impression.
    EXPECT_EQ(impressions_.size(), 1u);

    network.hideBanner();
    EXPECT_FALSE(network.isBannerVisible());
    // A separate network is needed because the first one's banner is already loaded; here the hide
    // has to arrive while the request is still waiting.
    SimulatedAdNetwork pending(reliable(), 3);
    pending.initialize(nullptr);
    seconds(1.05);
    bool answered = false;
    pending.showBanner([&](bool) { answered = true; });
    pending.hideBanner();
    // Long enough for the banner to finish loading. The dropped request must stay unanswered and
    // the loaded banner must not appear by itself.
    seconds(3);
    EXPECT_FALSE(answered);
    EXPECT_FALSE(pending.isBannerVisible());
}

TEST_F(SimulatedAdNetworkTest, DestroyingTheNetworkStopsItsAnswers) {
    bool answered = false;
    {
        // The inner scope destroys the network before its 1 s start-up ends. Frames then run for 3
        // s, so a callback still registered with the engine would fire and set the flag.
        SimulatedAdNetwork network(reliable(), 1);
        network.initialize([&](bool) { answered = true; });
    }
    seconds(3);
    EXPECT_FALSE(answered);
}

} // namespace
