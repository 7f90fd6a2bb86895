#include "AdsFixture.h"
#include "CorvaneTools/Menus/Utils/SafeArea.h"
#include "CorvaneTools/input/FingerTouch.h"
#include "CorvaneTools/input/TouchInputHandler.h"
#include "CorvaneTools/input/TouchManager.h"
#include "CorvaneTools/input/TouchManagerSettings.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/log/LogCapture.h"
#include "engine/reflect/Reflection.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"
#include "facades/LoadingAdsBackground.h"
#include "publisher-kit/CorvaneCustomConstants.h"
#include "publisher-kit/PomelSDK/Advertisement/AdvertisementManager.h"
#include "publisher-kit/PomelSDK/CorvaneSDK.h"

#include <algorithm>
#include <fmt/format.h>
#include <optional>

namespace {

using namespace adstest;
using CorvaneTools::PomelManager::LoadingAdsBackground;
using CorvaneTools::TouchInput::FingerTouch;
using CorvaneTools::TouchInput::TouchInputHandler;
using CorvaneTools::TouchInput::TouchManager;
using CorvaneTools::TouchInput::TouchManagerSettings;
using engine::log::ScopedLogCapture;
using engine::log::Severity;

class AdvertisementTest : public AdsFixture {
protected:
    // Game time and wall-clock time advance together, frame by frame.
    void run(double seconds) {
        const int count = static_cast<int>(seconds / kStep + 0.5);
        for (int i = 0; i < count; ++i) {
            clock_.advanceSeconds(kStep);
            frames(1);
        }
    }
    // An initialised facade that has seen the interstitial become available.
    Advertisement& started(BuildTypes type = BuildTypes::SoftLaunch) {
        Advertisement& ads = makeFacade(type);
        ads.showBannerAtStart = false;
        ads.Initialize();
        frames(1);
        return ads;
    }
    // An initialised facade with its loading panel (an inactive child), after one frame.
    Advertisement& startedWithPanel(BuildTypes type = BuildTypes::SoftLaunch) {
        panel_ = &engine::core::SceneObject::create("Loading");
        Advertisement& ads = makeFacade(type);
        panel_->transform().setParent(&ads.transform());
        panel_->addComponent<LoadingAdsBackground>();
        panel_->setActive(false);
        ads.showBannerAtStart = false;
        ads.Initialize();
        frames(1);
        return ads;
    }
    // Records what the full-screen listeners hear, each entry with the number of design events
    // queued by then: "show@2" is OnInterstitialShow after two events.
    void listen(Advertisement& ads) {
        auto note = [this](const char* what) {
            return [this, what] {
                journal_.push_back(std::string(what) + "@" + std::to_string(designEvents().size()));
            };
        };
        ads.OnInterstitialShow.add(note("show"));
        ads.OnInterstitialHide.add(note("hide"));
        ads.OnRewardedShow.add(note("rewardedShow"));
        ads.OnRewardedHide.add(note("rewardedHide"));
    }
    Advertisement::Callback noteContinuation() {
        return [this] {
            journal_.push_back("continuation@" + std::to_string(designEvents().size()));
        };
    }

    // Shows an interstitial; true when the adapter was asked for one.
    bool tryInterstitial(Advertisement& ads, const std::string& placement = "Win") {
        const int before = fake_->interstitials;
        int continuations = 0;
        ads.ShowInterstitial(placement, [&continuations] { ++continuations; });
        const bool shown = fake_->interstitials > before;
        if (!shown) {
            EXPECT_EQ(continuations, 1); // refused: the continuation ran at once
        }
        return shown;
    }

    engine::core::SceneObject* panel_ = nullptr;
    std::vector<std::string> journal_;
};

// The facade's own pacing: strictly more than showAdsEvery seconds since the last full-screen
// advertisement, whether it was an interstitial or a rewarded video. The kit's 30 s delay
// passes from 30 s on; here the facade refuses 29 and 30 and passes 31.
struct PacingCase {
    const char* name;
    bool afterRewarded;
    double secondsAfterEnd;
    bool shown;
};

class AdvertisementPacingTest : public AdvertisementTest,
                                public ::testing::WithParamInterface<PacingCase> {};

TEST_P(AdvertisementPacingTest, BothTiersMeasureFromTheEndOfTheLastAdvertisement) {
    const PacingCase& c = GetParam();
    Advertisement& ads = started();
    clock_.advanceSeconds(31);
    if (c.afterRewarded) {
        ads.ShowRewardedVideo("Shop", nullptr);
    } else {
        ASSERT_TRUE(tryInterstitial(ads));
    }
    clock_.advanceSeconds(10); // playing
    fake_->finish(true);
    clock_.advanceSeconds(c.secondsAfterEnd);
    EXPECT_EQ(tryInterstitial(ads), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdvertisementPacingTest,
                         ::testing::Values(PacingCase{"Interstitial29", false, 29, false},
                                           PacingCase{"Interstitial30", false, 30, false},
                                           PacingCase{"Interstitial31", false, 31, true},
                                           PacingCase{"Rewarded29", true, 29, false},
                                           PacingCase{"Rewarded30", true, 30, false},
                                           PacingCase{"Rewarded31", true, 31, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AdvertisementTest, FirstInterstitialWaitsForPacingAfterInitialize) {
    Advertisement& ads = started();
    clock_.advanceSeconds(30);
    EXPECT_FALSE(tryInterstitial(ads));
    clock_.advanceSeconds(1);
    EXPECT_TRUE(tryInterstitial(ads));
}

TEST_F(AdvertisementTest, ForcedInterstitialSkipsOnlyTheFacadePacing) {
    Advertisement& ads = started();
    ads.ShowInterstitial(true, "Forced", nullptr);
    EXPECT_EQ(fake_->interstitials, 1);
}

// A real show is heard in this order: the show events, the panel, OnInterstitialShow; at the
// end OnInterstitialHide, the continuation, then the completion events.
// Rewarded videos are not paced: one may follow an interstitial at once.
TEST_F(AdvertisementTest, ARealShowIsHeardShowThenHideThenContinuation) {
    Advertisement& ads = startedWithPanel();
    listen(ads);
    clock_.advanceSeconds(31);
    ads.ShowInterstitial("Win", noteContinuation());
    EXPECT_TRUE(panel_->activeSelf());
    fake_->finish(true);
    EXPECT_FALSE(panel_->activeSelf());
    ads.ShowRewardedVideo("Shop", [this](bool granted) {
        journal_.push_back(std::string(granted ? "granted" : "refused") + "@" +
                           std::to_string(designEvents().size()));
    });
    EXPECT_EQ(fake_->rewardedVideos, 1);
    fake_->finish(true);
    EXPECT_EQ(journal_,
              (std::vector<std::string>{"show@2", "hide@2", "continuation@2", "rewardedShow@6",
                                        "rewardedHide@6", "granted@6"}));
    EXPECT_EQ(designEvents().size(), 8u);
}

// Every refused interstitial request is silent: the continuation runs at once, the adapter is not
// asked, no listener hears a show or a hide, no estimation event goes out, no panel opens and
// the last advertisement's time stays. The kit's own delay refuses inside the request what the
// facade lets through (forced, or a facade pacing shorter than the kit's 30 s).
enum class Refusal {
    Unavailable,
    UnavailableForced,
    TooSoon,
    Suppressed,
    KitDelayForced,
    KitDelay
};

struct RefusalCase {
    const char* name;
    Refusal refusal;
};

class AdvertisementRefusalTest : public AdvertisementTest,
                                 public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(AdvertisementRefusalTest, ARefusedInterstitialIsSilent) {
    const Refusal refusal = GetParam().refusal;
    Advertisement& ads =
        startedWithPanel(refusal == Refusal::Suppressed ? BuildTypes::UA : BuildTypes::SoftLaunch);
    Advertisement::showAdsEvery = refusal == Refusal::KitDelay ? 10 : 30;
    clock_.advanceSeconds(refusal == Refusal::TooSoon ? 20 : 31);
    if (refusal == Refusal::KitDelayForced || refusal == Refusal::KitDelay) {
        ASSERT_TRUE(tryInterstitial(ads));
        fake_->finish(true);
        clock_.advanceSeconds(11); // the facade's 10 s have passed, the kit's 30 s have not
    }
    if (refusal == Refusal::Unavailable || refusal == Refusal::UnavailableForced) {
        fake_->available = false;
        frames(1);
        clock_.advanceSeconds(31);
    }
    const bool forced = refusal == Refusal::UnavailableForced ||
                        refusal == Refusal::KitDelayForced || refusal == Refusal::Suppressed;
    const int requests = fake_->interstitials;
    const std::size_t events = designEvents().size();
    const std::int64_t lastAdsAt = ads.lastAdsAt;
    listen(ads);

    ads.ShowInterstitial(forced, "Again", noteContinuation());
    EXPECT_EQ(journal_, (std::vector<std::string>{"continuation@" + std::to_string(events)}));
    EXPECT_EQ(fake_->interstitials, requests);
    EXPECT_EQ(designEvents().size(), events);
    EXPECT_EQ(ads.lastAdsAt, lastAdsAt);
    EXPECT_FALSE(panel_->activeSelf());
    frames(2);
    EXPECT_EQ(journal_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdvertisementRefusalTest,
                         ::testing::Values(RefusalCase{"Unavailable", Refusal::Unavailable},
                                           RefusalCase{"UnavailableForced",
                                                       Refusal::UnavailableForced},
                                           RefusalCase{"TooSoon", Refusal::TooSoon},
                                           RefusalCase{"Suppressed", Refusal::Suppressed},
                                           RefusalCase{"KitDelayForced", Refusal::KitDelayForced},
                                           RefusalCase{"KitDelay", Refusal::KitDelay}),
                         [](const auto& param) { return std::string(param.param.name); });

// Automatic interstitials more often than the kit allows: each refused attempt is silent and
// the next one waits for another inactivity period; the first one past the kit's delay shows.
TEST_F(AdvertisementTest, AutomaticInterstitialsRefusedByTheKitAreRetriedSilently) {
    Advertisement& ads = started();
    clock_.advanceSeconds(31);
    ASSERT_TRUE(tryInterstitial(ads));
    fake_->finish(true);
    Advertisement::showAdsEvery = 10;
    Advertisement::autoAdsEvery = 10;
    listen(ads);
    ads.SetAutoAds(true, "Idle");
    run(25); // attempts at about 11 and 22 s after the end, both inside the kit's 30 s
    EXPECT_TRUE(journal_.empty());
    EXPECT_FALSE(ads.autoAdsDisplayed);
    EXPECT_EQ(fake_->interstitials, 1);
    EXPECT_EQ(designEvents().size(), 4u);
    run(10); // about 33 s
    EXPECT_EQ(fake_->interstitials, 2);
    EXPECT_EQ(journal_, (std::vector<std::string>{"show@6"}));
    EXPECT_EQ(designEvents().back(), "AdsEstimation:Interstitial:Placement:Idle:Show");
}

// Before Initialize the availability is polled, but there is no banner loop and no pacing yet.
TEST_F(AdvertisementTest, BeforeInitializeNothingIsPacedAndNoBannerIsRequested) {
    Advertisement& ads = makeFacade();
    run(20);
    EXPECT_EQ(fake_->bannersShown, 0);
    EXPECT_EQ(ads.lastAdsAt, 0);
    EXPECT_TRUE(tryInterstitial(ads));
}

// Initialize's switches: no banner loop, and the loading panel left unused.
TEST_F(AdvertisementTest, InitializeHonoursItsSwitches) {
    auto& panelObject = engine::core::SceneObject::create("Loading");
    Advertisement& ads = makeFacade();
    panelObject.transform().setParent(&ads.transform());
    panelObject.addComponent<LoadingAdsBackground>();
    panelObject.setActive(false);
    ads.showBannerAtStart = false;
    ads.displayBackgroundForAds = false;
    ads.Initialize();
    run(31);
    EXPECT_EQ(fake_->bannersShown, 0);
    EXPECT_FALSE(ads.loadingAdsBackground);
    ASSERT_TRUE(tryInterstitial(ads));
    EXPECT_FALSE(panelObject.activeSelf());
}

// A development build logs every step with the facade's prefix; without sendEvent no estimation
// event goes out.
TEST_F(AdvertisementTest, DevelopmentLogWithoutEstimationEvents) {
    ScopedLogCapture capture;
    Advertisement& ads = makeFacade(BuildTypes::Development);
    ads.sendEvent = false;
    ads.showBannerAtStart = false;
    ads.Initialize();
    frames(1);
    ads.ShowBanner(false);
    frames(1);
    ads.HideBanner();
    frames(1);
    clock_.advanceSeconds(31);
    ads.ProposeRewardedVideo("Shop");
    ads.ShowInterstitial("Win", nullptr);
    fake_->finish(true);
    ads.ShowRewardedVideo("Shop", nullptr);
    fake_->finish(true);
    ads.ShowRewardedVideo("Bonus", nullptr);
    fake_->finish(false);
    fake_->available = false;
    frames(1);
    std::vector<std::string> lines;
    for (const auto& entry : capture.entries()) {
        if (entry.message.starts_with(Advertisement::kLogPrefix)) {
            lines.push_back(entry.message.substr(Advertisement::kLogPrefix.size()));
        }
    }
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            "[Interstitial] Available", "[Rewarded] Available", "[Banner] Show", "[Banner] Shown",
            "[Banner] Hide", "[Banner] Hidden", "[Rewarded] Propose -> PLACEMENT Shop",
            "[Interstitial] Show -> PLACEMENT Win", "[Interstitial] Completed -> PLACEMENT Win",
            "[Rewarded] Show -> PLACEMENT Shop", "[Rewarded] Completed -> PLACEMENT Shop",
            "[Rewarded] Show -> PLACEMENT Bonus", "[Rewarded] Cancelled -> PLACEMENT Bonus",
            "[Interstitial] Not Available", "[Rewarded] Not Available"}));
    EXPECT_TRUE(designEvents().empty());
}

TEST_F(AdvertisementTest, RewardedVideoResetsBothDelays) {
    Advertisement& ads = started();
    std::optional<bool> granted;
    clock_.advanceSeconds(100);
    ads.ShowRewardedVideo("Shop", [&granted](bool g) { granted = g; });
    clock_.advanceSeconds(15);
    fake_->finish(true);
    EXPECT_EQ(granted, true);
    EXPECT_EQ(ads.lastAdsAt, Advertisement::AdsTime());
    EXPECT_EQ(internal_->LastInterstitialShowed(), engine::time::WallClock::localNow());
    // A forced interstitial skips the facade, so the kit's own delay shows.
    ads.ShowInterstitial(true, "Forced", nullptr);
    EXPECT_EQ(fake_->interstitials, 0);
}

// The loading panel is closed by the player before the advertisement ends.
TEST_F(AdvertisementTest, LoadingPanelClosedFirstRunsTheContinuationOnce) {
    auto& panelObject = engine::core::SceneObject::create("Loading");
    Advertisement& ads = makeFacade();
    panelObject.transform().setParent(&ads.transform());
    auto& panel = panelObject.addComponent<LoadingAdsBackground>();
    panelObject.setActive(false);
    ads.showBannerAtStart = false;
    ads.Initialize();
    frames(1);
    clock_.advanceSeconds(31);

    int continuations = 0;
    int hides = 0;
    ads.OnInterstitialHide.add([&hides] { ++hides; });
    ads.ShowInterstitial("Win", [&continuations] { ++continuations; });
    EXPECT_TRUE(panelObject.activeSelf());
    EXPECT_EQ(continuations, 0);
    panel.ButtonClose();
    EXPECT_EQ(continuations, 1);
    EXPECT_FALSE(panelObject.activeSelf());
    fake_->finish(true); // the advertisement ends later
    EXPECT_EQ(continuations, 1);
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(ads.lastAdsAt, Advertisement::AdsTime());

    // Rewarded: closing the panel answers false; the late completion does not answer again.
    clock_.advanceSeconds(31);
    std::vector<bool> answers;
    ads.ShowRewardedVideo("Shop", [&answers](bool g) { answers.push_back(g); });
    panel.ButtonClose();
    fake_->finish(true);
    EXPECT_EQ(answers, (std::vector<bool>{false}));
}

TEST_F(AdvertisementTest, EstimationEventsOfAShowAndItsCompletion) {
    Advertisement& ads = started();
    clock_.advanceSeconds(31);
    ads.ProposeRewardedVideo("Shop");
    ads.ShowInterstitial("Win", nullptr);
    fake_->finish(false); // the result flag is ignored
    ads.ShowRewardedVideo("Shop", nullptr);
    fake_->finish(false);
    ads.ShowRewardedVideo("Bonus", nullptr);
    fake_->finish(true);
    EXPECT_EQ(
        designEvents(),
        (std::vector<std::string>{
            "AdsEstimation:Rewarded:Propose", "AdsEstimation:Rewarded:Placement:Shop:Propose",
            "AdsEstimation:Interstitial:Show", "AdsEstimation:Interstitial:Placement:Win:Show",
            "AdsEstimation:Interstitial:Completed",
            "AdsEstimation:Interstitial:Placement:Win:Completed", "AdsEstimation:Rewarded:Show",
            "AdsEstimation:Rewarded:Placement:Shop:Show", "AdsEstimation:Rewarded:Cancelled",
            "AdsEstimation:Rewarded:Placement:Shop:Cancelled", "AdsEstimation:Rewarded:Show",
            "AdsEstimation:Rewarded:Placement:Bonus:Show", "AdsEstimation:Rewarded:Completed",
            "AdsEstimation:Rewarded:Placement:Bonus:Completed"}));
}

// A forced request re-asks the kit without an estimation event; hiding sends one, and only
// when the banner is announced as displayed. Listeners hear each change once, a frame later.
TEST_F(AdvertisementTest, BannerRequestsAndTheirEstimationEvents) {
    Advertisement& ads = started();
    int displayed = 0;
    int notDisplayed = 0;
    ads.OnBannerDisplayed.add([&displayed] { ++displayed; });
    ads.OnBannerNotDisplayed.add([&notDisplayed] { ++notDisplayed; });
    ads.HideBanner(); // not displayed: nothing
    ads.ShowBanner(true);
    frames(2);
    EXPECT_TRUE(ads.IsBannerDisplayed());
    ads.ShowBanner(true); // displayed, forced: asked again
    frames(2);
    EXPECT_EQ(fake_->bannersShown, 2);
    ads.HideBanner();
    EXPECT_EQ(fake_->bannersHidden, 1);
    frames(1);
    ads.ShowBanner(false);
    frames(2);
    EXPECT_EQ(fake_->bannersShown, 3);
    EXPECT_EQ(displayed, 2);
    EXPECT_EQ(notDisplayed, 1);
    EXPECT_EQ(designEvents(),
              (std::vector<std::string>{"AdsEstimation:Banner:Hide", "AdsEstimation:Banner:Show"}));
}

// Hidden while the kit still waits for the network: the request is dropped, so the strip does
// not come up behind the game when the network gets ready; the banner loop brings it back.
TEST_F(AdvertisementTest, HideBannerDropsTheRequestStillWaitingForTheNetwork) {
    fake_->SetIsInitialized(false);
    Advertisement& ads = makeFacade();
    ads.Initialize();
    run(6); // the first request, at 5 s
    ASSERT_TRUE(ads.IsBannerDisplayed());
    ads.HideBanner();
    fake_->SetIsInitialized(true);
    run(2);
    auto kit = Corvane::PomelSDK::CorvaneSDK::Advertisement();
    EXPECT_EQ(fake_->bannersShown, 0);
    EXPECT_FALSE(kit->BannerDisplayed());
    EXPECT_FALSE(kit->BannerBackground->activeSelf());
    EXPECT_FALSE(ads.IsBannerDisplayed());
    run(13); // the retry at 20 s
    EXPECT_EQ(fake_->bannersShown, 1);
    fake_->finishBanners();
    EXPECT_TRUE(kit->BannerBackground->activeSelf());
    EXPECT_TRUE(ads.IsBannerDisplayed());
}

// The class-wide pacing values come from the instance's fields when it is created.
TEST_F(AdvertisementTest, CreationSetsTheClassWideValuesFromItsFields) {
    auto& object = engine::core::SceneObject::create("Ads");
    object.setActive(false);
    Advertisement& ads = makeFacade(BuildTypes::SoftLaunch, &object);
    ads._showAdsEvery = 12;
    ads._autoAdsEnable = false;
    ads._autoAdsEvery = 7;
    ads._autoAdsForceNoSleep = false;
    engine::device::Screen::setSleepTimeout(engine::device::Screen::kSystemSetting);
    object.setActive(true);
    EXPECT_EQ(Advertisement::showAdsEvery, 12);
    EXPECT_FALSE(Advertisement::autoAdsEnable);
    EXPECT_EQ(Advertisement::autoAdsEvery, 7);
    EXPECT_FALSE(Advertisement::autoAdsForceNoSleep);
    ads.SetAutoAds(true);
    EXPECT_EQ(engine::device::Screen::sleepTimeout(), engine::device::Screen::kSystemSetting);
}

// Automatic interstitials need all of: the class-wide switch, armed, an interstitial available
// and the pacing met; they use the armed placement.
enum class AutoAds { Armed, SwitchedOff, NotArmed, Unavailable, PacingNotMet };

struct AutoAdsCase {
    const char* name;
    AutoAds setup;
    bool shown;
};

class AdvertisementAutoAdsTest : public AdvertisementTest,
                                 public ::testing::WithParamInterface<AutoAdsCase> {};

TEST_P(AdvertisementAutoAdsTest, ShowsAfterInactivityOnlyWhenEverythingAllows) {
    const AutoAdsCase& c = GetParam();
    Advertisement& ads = started();
    Advertisement::autoAdsEnable = c.setup != AutoAds::SwitchedOff;
    Advertisement::showAdsEvery = c.setup == AutoAds::PacingNotMet ? 100 : 30;
    fake_->available = c.setup != AutoAds::Unavailable;
    if (c.setup != AutoAds::NotArmed) {
        ads.SetAutoAds(true, "Idle");
    }
    run(35);
    EXPECT_EQ(fake_->interstitials, c.shown ? 1 : 0);
    EXPECT_EQ(ads.autoAdsDisplayed, c.shown);
    const std::vector<std::string> events = designEvents();
    EXPECT_EQ(
        std::count(events.begin(), events.end(), "AdsEstimation:Interstitial:Placement:Idle:Show"),
        c.shown ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdvertisementAutoAdsTest,
                         ::testing::Values(AutoAdsCase{"Armed", AutoAds::Armed, true},
                                           AutoAdsCase{"SwitchedOff", AutoAds::SwitchedOff, false},
                                           AutoAdsCase{"NotArmed", AutoAds::NotArmed, false},
                                           AutoAdsCase{"Unavailable", AutoAds::Unavailable, false},
                                           AutoAdsCase{"PacingNotMet", AutoAds::PacingNotMet,
                                                       false}),
                         [](const auto& param) { return std::string(param.param.name); });

// Build types switch the log and the advertisements.
struct BuildCase {
    const char* name;
    BuildTypes type;
    bool log;
    bool noAds;
};

class AdvertisementBuildTypeTest : public AdvertisementTest,
                                   public ::testing::WithParamInterface<BuildCase> {};

TEST_P(AdvertisementBuildTypeTest, SwitchesLogAndAdvertisements) {
    const BuildCase& c = GetParam();
    ScopedLogCapture capture;
    Advertisement& ads = makeFacade(c.type);
    EXPECT_EQ(ads.debugEnableLog, c.log);
    EXPECT_EQ(ads.DebugNoAds(), c.noAds);
    ads.Initialize();
    run(6); // past the first banner request
    clock_.advanceSeconds(31);
    std::optional<bool> granted;
    fake_->available = false; // no video: only suppression grants a reward
    frames(1);
    ads.ShowRewardedVideo("Shop", [&granted](bool g) { granted = g; });
    EXPECT_EQ(granted, c.noAds);
    fake_->available = true;
    frames(1);
    tryInterstitial(ads);
    EXPECT_EQ(fake_->interstitials, c.noAds ? 0 : 1);
    EXPECT_EQ(fake_->bannersShown, c.noAds ? 0 : 1);
    const bool logged =
        std::any_of(capture.entries().begin(), capture.entries().end(), [](const auto& e) {
            return e.message.starts_with("[EasyPomelAdvertisement] ");
        });
    EXPECT_EQ(logged, c.log);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdvertisementBuildTypeTest,
    ::testing::Values(BuildCase{"Development", BuildTypes::Development, true, false},
                      BuildCase{"UA", BuildTypes::UA, false, true},
                      BuildCase{"SoftLaunch", BuildTypes::SoftLaunch, false, false},
                      BuildCase{"Launch", BuildTypes::Launch, false, false}),
    [](const auto& param) { return std::string(param.param.name); });

// Without a BuildSetting asset the switches keep the values the scene gave them.
TEST_F(AdvertisementTest, WithoutBuildSettingsTheEditorSetSwitchesStay) {
    ASSERT_FALSE(BuildSetting::Instance());
    struct Case {
        bool log;
        bool noAds;
    };
    for (const Case c : {Case{true, true}, Case{false, false}, Case{true, false}}) {
        engine::core::SceneObject& object = engine::core::SceneObject::create("Ads");
        object.setActive(false); // its creation step waits for the fields, as in a scene load
        Advertisement& ads = object.addComponent<Advertisement>();
        engine::reflect::overwriteFromJsonText(
            ads, fmt::format(R"({{"debugEnableLog": {}, "debugNoAds": {}}})", c.log, c.noAds));
        object.setActive(true);
        EXPECT_EQ(ads.debugEnableLog, c.log);
        EXPECT_EQ(ads.DebugNoAds(), c.noAds);
        engine::core::World::current().destroy(object);
        frames(1);
    }
}

TEST_F(AdvertisementTest, BannerLoopRequestsAt5_20_35_50ThenStops) {
    Advertisement& ads = makeFacade();
    ads.showBannerRetryMax = 2;
    std::vector<int> shownAt; // tenths of a second after Initialize
    const double start = engine::time::Time::time();
    ads.OnBannerDisplayed.add([&] {
        shownAt.push_back(static_cast<int>((engine::time::Time::time() - start) * 10 + 0.5));
        // Hidden once the network has the request, so that every retry acts.
        ads.DelayedCall(1, [&ads] { ads.HideBanner(); });
    });
    ads.Initialize();
    run(80);
    // Each request is announced at the next frame's update.
    EXPECT_EQ(shownAt, (std::vector<int>{51, 201, 351, 501}));
    EXPECT_EQ(fake_->bannersShown, 4);
}

TEST_F(AdvertisementTest, RetryDoesNothingWhileTheBannerIsDisplayed) {
    Advertisement& ads = makeFacade();
    ads.Initialize();
    run(60);
    EXPECT_EQ(fake_->bannersShown, 1);
    EXPECT_EQ(designEvents(), (std::vector<std::string>{"AdsEstimation:Banner:Show"}));
}

// The banner's state reaches the safe areas on the next frame's update; each re-fits once, at
// the end of that frame.
TEST_F(AdvertisementTest, BannerHeightReachesTheSafeAreaOnTheNextFrame) {
    engine::device::Screen::setSize(720, 1280);
    engine::device::Screen::setSafeArea({0, 0, 720, 1280});
    auto& canvas = engine::ui::createUiObject("Canvas");
    canvas.sceneObject().addComponent<engine::ui::Canvas>();
    auto& content = engine::ui::createUiObject("Safe", &canvas);
    content.stretchToParent();
    content.setPivot({0, 0});
    content.sceneObject().addComponent<CorvaneTools::Menus::Utils::SafeArea>();
    int refits = 0;
    CorvaneTools::Core::Delegate<> counter([&refits] { ++refits; });
    CorvaneTools::Menus::Utils::SafeArea::OnSafeAreaChanged.add(counter);
    Advertisement& ads = started();
    frames(2);
    refits = 0;

    ads.ShowBanner(false);
    EXPECT_FALSE(ads.IsBannerDisplayed()); // announced at the next update
    frames(1);
    EXPECT_TRUE(ads.IsBannerDisplayed());
    EXPECT_EQ(CorvaneTools::Menus::Utils::SafeArea::adsHeight, 168);
    EXPECT_EQ(refits, 1);
    EXPECT_FLOAT_EQ(content.offsetMin().y, 168);
    EXPECT_FLOAT_EQ(content.rect().height, 1280 - 168);
    frames(2);
    EXPECT_EQ(refits, 1);

    ads.HideBanner();
    frames(1);
    EXPECT_EQ(CorvaneTools::Menus::Utils::SafeArea::adsHeight, 0);
    EXPECT_EQ(refits, 2);
    EXPECT_FLOAT_EQ(content.rect().height, 1280);
    CorvaneTools::Menus::Utils::SafeArea::OnSafeAreaChanged.remove(counter);
}

TEST_F(AdvertisementTest, AvailabilityChangesBecomeEventsOnce) {
    Advertisement& ads = started();
    int available = 0;
    int notAvailable = 0;
    ads.OnRewardedVideoAvailable.add([&available] { ++available; });
    ads.OnRewardedVideoNotAvailable.add([&notAvailable] { ++notAvailable; });
    int interstitialAvailable = 0;
    int interstitialNotAvailable = 0;
    ads.OnInterstitialAvailable.add([&interstitialAvailable] { ++interstitialAvailable; });
    ads.OnInterstitialNotAvailable.add([&interstitialNotAvailable] { ++interstitialNotAvailable; });
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
    EXPECT_TRUE(ads.IsInterstitialAvailable());
    fake_->available = false;
    frames(3);
    EXPECT_FALSE(ads.IsInterstitialAvailable());
    fake_->available = true;
    frames(3);
    EXPECT_EQ(notAvailable, 1);
    EXPECT_EQ(available, 1);
    EXPECT_EQ(interstitialNotAvailable, 1);
    EXPECT_EQ(interstitialAvailable, 1);
}

// Touch-downs reach the facade from the toolkit's touch manager once a handler exists; until
// then the facade watches the engine's input itself.
class AdvertisementTouchTest : public AdvertisementTest {
protected:
    // The screen size outlives a test: the zone's positions below are for this one.
    AdvertisementTouchTest() { engine::device::Screen::setSize(720, 1280); }

    // The handler's settings take presses in this part of the screen only.
    static constexpr engine::math::Rect kZone{0.0f, 0.5f, 1.0f, 0.5f};
    static constexpr engine::math::Vector2 kInZone{360, 1000};
    static constexpr engine::math::Vector2 kOutOfZone{360, 200};

    TouchInputHandler& makeHandler() {
        auto& settings = engine_.world().createDataAsset<TouchManagerSettings>();
        settings.touchRectArea = kZone;
        settings.notifyLoaded();
        auto& object = engine::core::SceneObject::create("Input");
        object.setActive(false);
        auto& handler = object.addComponent<TouchInputHandler>();
        handler.Settings = &settings;
        object.setActive(true);
        return handler;
    }
    // Callbacks on the manager's OnTouchDown; -1 while there is no manager.
    static int touchDownListeners() {
        const TouchManager* manager = TouchInputHandler::ExistingTouchManager();
        return manager != nullptr ? static_cast<int>(manager->OnTouchDown.size()) : -1;
    }
    // A touch-down only the manager's subscribers hear: the engine's input never saw it.
    static void managerTouchDown() {
        FingerTouch finger;
        TouchInputHandler::TOUCH_MANAGER().OnTouchDown.invoke(finger);
    }
};

// When handlers appear around Initialize(); the facade ends up subscribed once either way.
struct SubscriptionCase {
    const char* name;
    int handlersBefore; // made before Initialize()
    int handlersAfter;  // made after it, a frame apart (each replaces the previous one)
    bool atInitialize;  // Initialize() subscribes by itself
};

class AdvertisementSubscriptionTest : public AdvertisementTouchTest,
                                      public ::testing::WithParamInterface<SubscriptionCase> {};

// Automatic interstitials: armed, no touch for more than autoAdsEvery seconds and more than
// showAdsEvery seconds since the last advertisement.
TEST_P(AdvertisementSubscriptionTest, ATouchDownFromTheManagerPostponesTheAutomaticInterstitial) {
    const SubscriptionCase& c = GetParam();
    for (int i = 0; i < c.handlersBefore; ++i) {
        makeHandler();
    }
    Advertisement& ads = makeFacade();
    ads.showBannerAtStart = false;
    ads.Initialize();
    EXPECT_EQ(touchDownListeners(), c.atInitialize ? 1 : -1);
    frames(1);
    for (int i = 0; i < c.handlersAfter; ++i) {
        makeHandler();
        frames(1);
    }
    EXPECT_EQ(touchDownListeners(), 1);
    EXPECT_TRUE(ads.HearsTouchManager());

    ads.SetAutoAds(true, "Idle");
    EXPECT_EQ(engine::device::Screen::sleepTimeout(), engine::device::Screen::kNeverSleep);
    run(29);
    managerTouchDown(); // a touch at 29 s
    run(29);
    EXPECT_EQ(fake_->interstitials, 0);
    run(2.5); // 31 s after the touch, and more than 30 s after Initialize
    EXPECT_EQ(fake_->interstitials, 1);
    EXPECT_TRUE(ads.autoAdsDisplayed);
    run(40);
    EXPECT_EQ(fake_->interstitials, 1); // one at a time
    fake_->finish(true);
    EXPECT_FALSE(ads.autoAdsDisplayed);
    ads.SetAutoAds(false, "Idle");
    EXPECT_EQ(engine::device::Screen::sleepTimeout(), engine::device::Screen::kSystemSetting);
    run(70);
    EXPECT_EQ(fake_->interstitials, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdvertisementSubscriptionTest,
    ::testing::Values(SubscriptionCase{"HandlerBeforeInitialize", 1, 0, true},
                      SubscriptionCase{"HandlerAfterInitialize", 0, 1, false},
                      SubscriptionCase{"HandlerReplacedAfterInitialize", 1, 1, true},
                      SubscriptionCase{"TwoHandlersAfterInitialize", 0, 2, false}),
    [](const auto& param) { return std::string(param.param.name); });

// What counts as an interaction. While the manager is heard, a press counts through it only
// (a press outside its zone raises nothing there, and the facade does not take it from the
// engine's input as well); without a handler ticking the manager, the engine's input counts.
enum class Listener { None, Handler, HandlerInputOff };
enum class Press { Finger, FingerOutOfZone, Mouse, FocusGain, FocusLoss };

struct InteractionCase {
    const char* name;
    Listener listener;
    Press press;
    bool counts;
};

class AdvertisementInteractionTest : public AdvertisementTouchTest,
                                     public ::testing::WithParamInterface<InteractionCase> {};

TEST_P(AdvertisementInteractionTest, EachPressIsHeardFromOneSource) {
    const InteractionCase& c = GetParam();
    if (c.listener != Listener::None) {
        makeHandler().SetActive(c.listener == Listener::Handler);
    }
    Advertisement& ads = started();
    EXPECT_EQ(ads.HearsTouchManager(), c.listener == Listener::Handler);
    ads.SetAutoAds(true);
    run(20);
    const float before = ads.autoAdsLastInteraction;
    // Presses are heard in the next frame, focus changes when they are reported.
    double heardAt = engine::time::Time::time() + kStep;
    auto& input = engine_.simulatedInput();
    switch (c.press) {
    case Press::Finger:
        input.press(0, kInZone);
        break;
    case Press::FingerOutOfZone:
        input.press(0, kOutOfZone);
        break;
    case Press::Mouse:
        input.mouseDown(0);
        break;
    case Press::FocusGain:
        engine::device::Application::notifyFocus(false);
        engine::device::Application::notifyFocus(true);
        heardAt = engine::time::Time::time();
        break;
    case Press::FocusLoss:
        engine::device::Application::notifyFocus(false);
        break;
    }
    frames(1);
    const float expected = c.counts ? static_cast<float>(heardAt) : before;
    EXPECT_NEAR(ads.autoAdsLastInteraction, expected, 1e-3);
    engine::device::Application::notifyFocus(true);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdvertisementInteractionTest,
    ::testing::Values(
        InteractionCase{"NoHandlerFinger", Listener::None, Press::FingerOutOfZone, true},
        InteractionCase{"NoHandlerMouse", Listener::None, Press::Mouse, true},
        InteractionCase{"NoHandlerFocusGain", Listener::None, Press::FocusGain, true},
        InteractionCase{"InputOffFinger", Listener::HandlerInputOff, Press::FingerOutOfZone, true},
        InteractionCase{"ManagerFinger", Listener::Handler, Press::Finger, true},
        InteractionCase{"ManagerFingerOutOfZone", Listener::Handler, Press::FingerOutOfZone, false},
        InteractionCase{"ManagerFocusGain", Listener::Handler, Press::FocusGain, true},
        InteractionCase{"ManagerFocusLoss", Listener::Handler, Press::FocusLoss, false}),
    [](const auto& param) { return std::string(param.param.name); });

// However the facade goes, the manager lets go of it: a later touch must not reach it.
enum class Removal { Component, SceneObject, AbandonedConstruction };

class AdvertisementRemovalTest : public AdvertisementTouchTest,
                                 public ::testing::WithParamInterface<Removal> {};

TEST_P(AdvertisementRemovalTest, ARemovedFacadeIsNoLongerCalled) {
    engine::core::World& world = engine_.world();
    makeHandler();
    if (GetParam() == Removal::AbandonedConstruction) {
        world.beginConstruction();
    }
    Advertisement& ads = makeFacade();
    ads.showBannerAtStart = false;
    ads.Initialize();
    ASSERT_EQ(touchDownListeners(), 1);
    switch (GetParam()) {
    case Removal::Component:
        world.destroy(ads);
        break;
    case Removal::SceneObject:
        world.destroy(ads.sceneObject());
        break;
    case Removal::AbandonedConstruction:
        world.abandonConstruction(); // no destruction step
        break;
    }
    frames(1);
    EXPECT_EQ(touchDownListeners(), 0);
    engine_.simulatedInput().press(0, kInZone);
    frames(2);
}

std::string removalName(const ::testing::TestParamInfo<Removal>& info) {
    constexpr const char* kNames[] = {"Component", "SceneObject", "AbandonedConstruction"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Cases, AdvertisementRemovalTest,
                         ::testing::Values(Removal::Component, Removal::SceneObject,
                                           Removal::AbandonedConstruction),
                         removalName);

} // namespace
