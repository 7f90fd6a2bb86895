/*
 * Checks the advertisement manager in two set-ups: with a fake adapter that holds show requests
 * until the test finishes them, and with no adapter at all. With the adapter, a finished
 * interstitial or rewarded video starts a delay on the wall clock, and an interstitial asked for
 * too early is refused without reaching the adapter. The tests move that clock by hand and run no
 * frames. Without an adapter they look at what is logged and whether the callback comes before the
 * log line.
 */
#include "KitFixture.h"
#include "engine/log/LogCapture.h"
#include "publisher-kit/CorvaneCustomConstants.h"
#include "publisher-kit/Internal/Advertisement/AdvertisementManager.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using Corvane::Internal::Advertisement::AdvertisementManager;
using engine::log::ScopedLogCapture;
using engine::log::Severity;
using kittest::FakeAdapter;

class InternalAdvertisementManagerTest : public kittest::KitFixture {
protected:
    InternalAdvertisementManagerTest() {
        auto fake = std::make_unique<FakeAdapter>();
        // The plain pointer is taken before the manager takes ownership, and it is good only while
        // manager_ keeps the adapter.
        fake_ = fake.get();
        manager_ = std::make_unique<AdvertisementManager>(std::move(fake));
    }
    std::optional<bool> showInterstitial() {
        // Empty on return means the request was passed on and is still open. The callback refers
        // to this local, so a request that got through must not be finished after this method
        // returns; tests that need the later answer keep their own variable.
        std::optional<bool> answer;
        manager_->ShowInterstitial([&answer](bool shown) { answer = shown; });
        return answer;
    }

    FakeAdapter* fake_;
    std::unique_ptr<AdvertisementManager> manager_;
};

TEST_F(InternalAdvertisementManagerTest, FirstInterstitialPassesAndItsEndStartsTheDelay) {
    std::optional<bool> answer;
    manager_->ShowInterstitial([&answer](bool shown) { answer = shown; });
    EXPECT_EQ(answer, std::nullopt); // passed to the adapter, not answered yet
    // Stops the test if nothing was queued, since finish() takes the front of the pending list.
    ASSERT_EQ(fake_->interstitials, 1);
    clock_.advanceSeconds(12); // the delay counts from the end, not the request
    fake_->finish(true);
    EXPECT_EQ(answer, true);
    // The clock has not moved since finish(), so the stamp is the end of the ad; one taken at the
    // request would be 12 s behind.
    EXPECT_EQ(manager_->LastInterstitialShowed(), engine::time::WallClock::localNow());
}

// The delay after an interstitial or a rewarded video: 29 s is refused at once with false, 30 s
// and later reach the adapter.
struct PacingCase {
    const char* name;
    bool afterRewarded;
    double secondsLater;
    bool passes;
};

class InternalPacingTest : public InternalAdvertisementManagerTest,
                           public ::testing::WithParamInterface<PacingCase> {};

TEST_P(InternalPacingTest, RefusesBeforeTheDelayAndPassesFromIt) {
    const PacingCase& c = GetParam();
    if (c.afterRewarded) {
        manager_->ShowRewardedVideo(nullptr);
    } else {
        manager_->ShowInterstitial(nullptr);
    }
    fake_->finish(true);
    clock_.advanceSeconds(c.secondsLater);
    ScopedLogCapture capture;
    std::optional<bool> answer = showInterstitial();
    // The first ad counts only if it was an interstitial: Interstitial29 expects 1 + 0,
    // Interstitial30 expects 1 + 1 and Rewarded30 expects 0 + 1.
    EXPECT_EQ(fake_->interstitials, (c.afterRewarded ? 0 : 1) + (c.passes ? 1 : 0));
    if (c.passes) {
        EXPECT_EQ(answer, std::nullopt);
    } else {
        EXPECT_EQ(answer, false);
        EXPECT_TRUE(capture.entries().empty()); // a refusal is silent
    }
}

// The cases sit one second either side of a 30 s InterstitialDelay and on it, so they have to move
// if that value does.
INSTANTIATE_TEST_SUITE_P(Cases, InternalPacingTest,
                         ::testing::Values(PacingCase{"Interstitial29", false, 29, false},
                                           PacingCase{"Interstitial30", false, 30, true},
                                           PacingCase{"Interstitial31", false, 31, true},
                                           PacingCase{"Rewarded29", true, 29, false},
                                           PacingCase{"Rewarded30", true, 30, true},
                                           PacingCase{"Rewarded31", true, 31, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(InternalAdvertisementManagerTest, RewardedVideosAreNeverPacedAndPassTheResultOn) {
    // The second request follows with the clock unmoved, a moment at which an interstitial would
    // be refused.
    manager_->ShowRewardedVideo(nullptr);
    fake_->finish(true);
    std::optional<bool> rewarded;
    manager_->ShowRewardedVideo([&rewarded](bool r) { rewarded = r; });
    ASSERT_EQ(fake_->rewardedVideos, 2);
    fake_->finish(false);
    EXPECT_EQ(rewarded, false);
}

TEST_F(InternalAdvertisementManagerTest, BannerCallbackRunsWhenTheAdapterShowsIt) {
    int shown = 0;
    manager_->ShowBanner([&shown] { ++shown; });
    EXPECT_EQ(shown, 0);
    fake_->finishBanners();
    EXPECT_EQ(shown, 1);
    int hidden = 0;
    // The fake runs a hide callback at once when it is given one, so a count of zero shows that
    // the manager did not hand it over.
    manager_->HideBanner([&hidden] { ++hidden; });
    EXPECT_EQ(fake_->bannersHidden, 1);
    EXPECT_EQ(hidden, 0); // never called back
}

TEST_F(InternalAdvertisementManagerTest, SdkIsInitializedOnlyWhenTheAdapterSaysSo) {
    manager_->Initialize();
    EXPECT_EQ(fake_->initializeCalls, 1);
    // The fake's Initialize only counts the call, so readiness has to come from SetIsInitialized.
    EXPECT_FALSE(manager_->IsSdkInitialized());
    fake_->SetIsInitialized(true);
    EXPECT_TRUE(manager_->IsSdkInitialized());
}

TEST_F(InternalAdvertisementManagerTest, PacingUsesTheConfiguredDelay) {
    // Changed after the fixture built the manager, so the delay must be read later than
    // construction. Five seconds would be refused under the 30 s used above, and the limit itself
    // already passes.
    Corvane::Internal::CorvaneInternal::ConfigurationConstants()->InterstitialDelay = 5;
    manager_->ShowInterstitial(nullptr);
    fake_->finish(true);
    clock_.advanceSeconds(5);
    EXPECT_EQ(showInterstitial(), std::nullopt);
    EXPECT_EQ(fake_->interstitials, 2);
}

// Without an adapter every request is answered at once, negatively, before the log line.
struct NoAdapterCase {
    const char* name;
    std::function<void(AdvertisementManager&, std::function<void()>)> call;
    const char* message; // nullptr: silent
};

class NoAdapterTest : public kittest::KitFixture,
                      public ::testing::WithParamInterface<NoAdapterCase> {};

TEST_P(NoAdapterTest, LogsTheMessageAfterAnsweringNegatively) {
    AdvertisementManager manager;
    ScopedLogCapture capture;
    // Stands for "not answered". A callback overwrites it with the number of lines logged so far,
    // so 0 proves that the answer came before the log line.
    std::size_t logsWhenAnswered = 99;
    GetParam().call(manager, [&] { logsWhenAnswered = capture.entries().size(); });
    if (GetParam().message == nullptr) {
        EXPECT_TRUE(capture.entries().empty());
        return;
    }
    ASSERT_EQ(capture.entries().size(), 1u);
    EXPECT_EQ(capture.entries()[0].message, GetParam().message);
    if (logsWhenAnswered != 99) {
        EXPECT_EQ(logsWhenAnswered, 0u); // the callback came first
    }
}

// The facade polls both availabilities every frame: without an adapter that is said once, while
// each request still says it.
TEST_F(InternalAdvertisementManagerTest, AvailabilityPollsWithoutAnAdapterWarnOnce) {
    AdvertisementManager manager;
    ScopedLogCapture capture;
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_FALSE(manager.IsInterstitialAvailable());
        EXPECT_FALSE(manager.IsRewardedVideoAvailable());
    }
    manager.ShowInterstitial(nullptr);
    manager.ShowInterstitial(nullptr);
    // Ten polls of two kinds share one warning, and the two requests add one each: 1 + 2 = 3.
    EXPECT_EQ(capture.entries().size(), 3u);
    EXPECT_EQ(capture.messages(Severity::Warning),
              (std::vector<std::string>(3, "Advertisement configuration not present")));
}

using Answer = std::function<void()>;
// Messages are compared whole, and the wording is not the same in every case, so each string has
// to match its own method's. Each case starts with a new manager, which is why both availability
// cases expect the warning.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoAdapterTest,
    ::testing::Values(
        NoAdapterCase{"Initialize", [](AdvertisementManager& m, Answer) { m.Initialize(); },
                      "Advertisement configuration not present"},
        NoAdapterCase{
            "IsInterstitialAvailable",
            [](AdvertisementManager& m, Answer) { EXPECT_FALSE(m.IsInterstitialAvailable()); },
            "Advertisement configuration not present"},
        NoAdapterCase{
            "IsRewardedVideoAvailable",
            [](AdvertisementManager& m, Answer) { EXPECT_FALSE(m.IsRewardedVideoAvailable()); },
            "Advertisement configuration not present"},
        NoAdapterCase{"ShowBanner",
                      [](AdvertisementManager& m, Answer answered) { m.ShowBanner(answered); },
                      "Advertisement configuration not present"},
        NoAdapterCase{"ShowInterstitial",
                      [](AdvertisementManager& m, Answer answered) {
                          // Checks the value before passing the signal on, so an answer of true
                          // would fail the case too.
                          m.ShowInterstitial([answered](bool shown) {
                              EXPECT_FALSE(shown);
                              answered();
                          });
                      },
                      "Advertisement configuration not present"},
        NoAdapterCase{"ShowRewardedVideo",
                      [](AdvertisementManager& m, Answer answered) {
                          m.ShowRewardedVideo([answered](bool rewarded) {
                              EXPECT_FALSE(rewarded);
                              answered();
                          });
                      },
                      "Advertisement configuration no present"},
        NoAdapterCase{"ShowTestSuite", [](AdvertisementManager& m, Answer) { m.ShowTestSuite(); },
                      "Advertisement configuration no present"},
        NoAdapterCase{"HideBanner",
                      [](AdvertisementManager& m, Answer) {
                          // Neither of these two calls may log anything, so one silent case covers
                          // both.
                          m.HideBanner(nullptr);
                          EXPECT_FALSE(m.IsSdkInitialized());
                      },
                      nullptr},
        NoAdapterCase{"RefreshUserConsent",
                      [](AdvertisementManager& m, Answer) { m.RefreshUserConsent(true); },
                      nullptr}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
